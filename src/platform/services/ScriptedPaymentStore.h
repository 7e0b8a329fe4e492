#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/services/PaymentStore.h"

// The test double of the app store: it knows the products the test gives it, records what the game
// asks, and answers a purchase only when the test says so, at the next Poll. Like a real store it
// keeps approved purchases until they are consumed and gives them back at every Initialize; the test
// owns it, so it outlives a game that is closed and started again.
class ScriptedPaymentStore : public PaymentStore {
public:
    std::vector<StoreProduct> products;
    std::vector<std::string> purchases;  // product ids asked for, in order
    std::vector<StoreTransaction> kept;  // approved and not yet consumed
    std::vector<std::string> consumed;
    bool answerInitialize = true;  // Initialize is answered at the next Poll
    bool loseConsumes = false;     // the game dies before a consume reaches the store

    // The answer to the purchase asked for last; a Success is kept until consumed.
    void Answer(Result result);
    // A deferred purchase approved later: kept, and the game hears of it at the next Poll.
    void ApproveDeferred(const std::string& productId);
    // Kept as approved, but the game never hears of it (it died first).
    void ApproveUnheard(const std::string& productId);

    std::string Name() const override { return "Scripted"; }
    void Initialize(const std::vector<std::string>& productIds) override;
    void Purchase(const std::string& productId) override { purchases.push_back(productId); }
    void Consume(const std::string& transactionId) override;
    void Poll(float realDelta) override;

private:
    StoreTransaction Keep(const std::string& productId);
    std::vector<std::function<void()>> answers;
    int nextId = 1;
};
