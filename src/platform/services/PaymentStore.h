#pragma once
#include <functional>
#include <string>
#include <vector>

// A product as the store knows it, with its price where the player lives.
struct StoreProduct {
    std::string id{};
    bool availableToPurchase = false;
    double localizedPrice = 0;
    std::string isoCurrencyCode{};
    std::string title{};
};

// One purchase, from the moment the player approves it until the game consumes it.
struct StoreTransaction {
    std::string id;  // unique for every purchase
    std::string productId;
};

// What the game needs of an app store: its products with local prices, buying one, and consuming a
// purchase once its goods are safely kept. A purchase approved but not consumed stays with the
// store and is given back (as a success) after every Initialize until it is consumed, so nothing
// paid for is lost when the game dies in between. Callbacks arrive on the main thread, from Poll.
class PaymentStore {
public:
    enum class Result {
        Success,    // paid: grant the goods, save them, then Consume
        Failed,     // nothing was charged
        Cancelled,  // the player said no; nothing was charged
        Deferred,   // waiting for someone's approval; a Success may follow, even at a later start
    };

    struct Listener {
        std::function<void(const std::vector<StoreProduct>&)> initialized;
        std::function<void(const std::string& reason)> initializeFailed;
        std::function<void(const StoreTransaction&, Result)> purchaseFinished;
    };

    virtual ~PaymentStore() = default;

    void SetListener(Listener value) { listener = std::move(value); }

    // The name of the store, as the game picks store-specific links by it.
    virtual std::string Name() const = 0;
    // Asks for the products; `initialized` (then every unconsumed purchase) or `initializeFailed` follows.
    virtual void Initialize(const std::vector<std::string>& productIds) = 0;
    // Starts buying a product; `purchaseFinished` follows once the store has an answer.
    virtual void Purchase(const std::string& productId) = 0;
    // The goods of the purchase are kept: the store forgets it and it can be bought again.
    virtual void Consume(const std::string& transactionId) = 0;

    // Called once per frame on the main thread with the real time that passed, in seconds.
    virtual void Poll(float realDelta) = 0;

protected:
    template <typename F, typename... Args>
    static void Raise(const F& callback, Args&&... args) {
        if (callback) callback(std::forward<Args>(args)...);
    }
    Listener listener;
};
