#pragma once
#include <string>
#include <vector>

#include "platform/engine/Text.h"

// A label showing how many of an item the player owns. Every change of an inventory count calls
// RefreshAll so that every label redraws.
class ItemCounter : public Component {
public:
    std::string itemID;
    static std::vector<ItemCounter*> all;

    void Refresh();
    static void RefreshAll();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;
};
