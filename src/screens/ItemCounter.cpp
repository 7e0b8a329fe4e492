#include "screens/ItemCounter.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "profile/ProfileAssistant.h"

std::vector<std::pair<const Component*, std::function<void()>>> ItemCounter::refresh;

namespace {
const bool registered = (Engine::OnReset([] { ItemCounter::refresh.clear(); }), true);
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
    auto* text = GetComponent<Text>();
    if (!text || itemID.empty() || !ProfileAssistant::main) return;
    auto& inventory = ProfileAssistant::main->local_profile.inventory;
    auto it = inventory.find(itemID);  // reading for display adds no key
    text->text = std::to_string(it == inventory.end() ? 0 : it->second);
}

void ItemCounter::RefreshAll() {
    // A callback may make or destroy listeners: call a copy.
    auto callbacks = refresh;
    for (auto& [owner, callback] : callbacks)
        if (std::any_of(refresh.begin(), refresh.end(), [o = owner](const auto& e) { return e.first == o; }))
            callback();
}
