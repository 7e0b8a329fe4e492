#include "screens/ItemCounter.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "profile/ProfileAssistant.h"

std::vector<ItemCounter*> ItemCounter::all;

namespace {
const bool registered = (Engine::OnReset([] { ItemCounter::all.clear(); }), true);
}

void ItemCounter::Awake() {
    all.push_back(this);
}

void ItemCounter::OnDestroy() {
    std::erase(all, this);
}

void ItemCounter::Refresh() {
    auto* text = GetComponent<Text>();
    if (!text || itemID.empty() || !ProfileAssistant::main) return;
    auto& inventory = ProfileAssistant::main->local_profile.inventory;
    auto it = inventory.find(itemID);  // reading for display adds no key
    text->text = std::to_string(it == inventory.end() ? 0 : it->second);
}

void ItemCounter::RefreshAll() {
    for (ItemCounter* counter : all) counter->Refresh();
}
