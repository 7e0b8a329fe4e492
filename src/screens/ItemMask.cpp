#include "screens/ItemMask.h"

#include "platform/engine/GameObject.h"
#include "profile/ProfileAssistant.h"
#include "screens/ItemCounter.h"

void ItemMask::Awake() {
    ItemCounter::Listen(this, [this] { Refresh(); });
}

void ItemMask::OnDestroy() {
    ItemCounter::Forget(this);
}

bool ItemMask::Compare(int count, ComparisonOperator mustBe, int value) {
    switch (mustBe) {
        case ComparisonOperator::Less:
            return count < value;
        case ComparisonOperator::Greater:
            return count > value;
        case ComparisonOperator::Equal:
            return count == value;
        case ComparisonOperator::EqualLess:
            return count <= value;
        case ComparisonOperator::EqualGreater:
            return count >= value;
        case ComparisonOperator::NotEqual:
            return count != value;
    }
    return false;
}

void ItemMask::Refresh() {
    int count = 0;
    if (game.profile) {
        auto& inventory = game.profile->local_profile.inventory;
        if (auto it = inventory.find(itemID); it != inventory.end()) count = it->second;
    }
    SetVisible(Compare(count, mustBe, value));
}

void ItemMask::SetVisible(bool visible) {
    for (int i = 0; i < gameObject->childCount(); ++i) gameObject->GetChild(i)->SetActive(visible);
}
