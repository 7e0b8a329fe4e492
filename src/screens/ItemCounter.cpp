#include "screens/ItemCounter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/Engine.h"
#include "profile/ProfileAssistant.h"

std::vector<std::pair<const Component*, std::function<void()>>> ItemCounter::refresh;
std::map<std::string, int> ItemCounter::onTheWay;

namespace {
const bool registered = (Engine::OnReset([] {
                             ItemCounter::refresh.clear();
                             ItemCounter::onTheWay.clear();
                         }),
                         true);
}

void ItemCounter::OnTheWay(const std::string& item, int count) {
    onTheWay[item] += count;
}

void ItemCounter::Landed(const std::string& item, int count) {
    auto it = onTheWay.find(item);
    if (it == onTheWay.end()) return;
    it->second -= count;
    if (it->second <= 0) onTheWay.erase(it);
    RefreshAll();
}

void ItemCounter::Awake() {
    Listen(this, [this] { Refresh(); });
}

void ItemCounter::Listen(const Component* owner, std::function<void()> callback) {
    refresh.emplace_back(owner, std::move(callback));
}

void ItemCounter::Forget(const Component* owner) {
    std::erase_if(refresh, [owner](const auto& entry) { return entry.first == owner; });
}

void ItemCounter::Refresh() {
    auto* label = GetComponent<Text>();
    if (!label) return;
    auto show = [label](long long number) {
        std::string text = std::to_string(number);
        if (label->text == text) return;
        label->text = std::move(text);
        Engine::RequestRedraw();
    };
    if (countUp) countUp->Kill();
    countUp = nullptr;
    if (!game.profile) {
        show(0);
        return;
    }
    auto& inventory = game.profile->local_profile.inventory;
    auto it = inventory.find(itemID);  // reading for display adds no key
    auto flying = onTheWay.find(itemID);
    const int count =
        (it == inventory.end() ? 0 : it->second) - (flying == onTheWay.end() ? 0 : flying->second);
    int from = 0;
    const bool shownNumber =
        std::from_chars(label->text.data(), label->text.data() + label->text.size(), from).ec == std::errc{};
    if (itemID == "coins" && isInitialized && gameObject->activeInHierarchy() && shownNumber &&
        from != count) {
        countUp = Tweens::Float(
            static_cast<float>(from), static_cast<float>(count), countUpSeconds,
            [show](float v) { show(std::lround(v)); }, gameObject);
        countUp->SetEase(Ease::InOutCirc).SetRealtime();
    } else {
        show(count);
    }
    isInitialized = true;
}

void ItemCounter::RefreshAll() {
    // A callback may make or destroy listeners: call a copy.
    auto callbacks = refresh;
    for (auto& [owner, callback] : callbacks)
        if (std::any_of(refresh.begin(), refresh.end(), [o = owner](const auto& e) { return e.first == o; }))
            callback();
}
