#include "platform/services/ScriptedPaymentStore.h"

#include <algorithm>

StoreTransaction ScriptedPaymentStore::Keep(const std::string& productId) {
    StoreTransaction t{"t" + std::to_string(nextId++), productId};
    kept.push_back(t);
    return t;
}

void ScriptedPaymentStore::Answer(Result result) {
    std::string productId = purchases.empty() ? "" : purchases.back();
    StoreTransaction t = result == Result::Success ? Keep(productId) : StoreTransaction{"", productId};
    answers.push_back([this, t, result] { Raise(listener.purchaseFinished, t, result); });
}

void ScriptedPaymentStore::ApproveDeferred(const std::string& productId) {
    StoreTransaction t = Keep(productId);
    answers.push_back([this, t] { Raise(listener.purchaseFinished, t, Result::Success); });
}

void ScriptedPaymentStore::ApproveUnheard(const std::string& productId) {
    Keep(productId);
}

void ScriptedPaymentStore::Initialize(const std::vector<std::string>&) {
    if (!answerInitialize) return;
    answers.push_back([this] {
        Raise(listener.initialized, products);
        for (const StoreTransaction& t : std::vector(kept))
            Raise(listener.purchaseFinished, t, Result::Success);
    });
}

void ScriptedPaymentStore::Consume(const std::string& transactionId) {
    if (loseConsumes) return;
    consumed.push_back(transactionId);
    std::erase_if(kept, [&](const StoreTransaction& t) { return t.id == transactionId; });
}

void ScriptedPaymentStore::Poll(float) {
    auto now = std::move(answers);
    answers.clear();
    for (auto& answer : now) answer();
}
