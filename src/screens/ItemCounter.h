#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Text.h"

// A label showing how many of an item the player owns. Every change of an inventory count calls
// RefreshAll so that every label redraws; masks and phrases listen on the same list, so a change
// of language redraws them too.
class ItemCounter : public Component {
public:
    std::string itemID;

    void Refresh();
    static void RefreshAll();
    // The refresh callbacks of every live counter, mask and phrase, each with its owner.
    static std::vector<std::pair<const Component*, std::function<void()>>> refresh;
    static void Listen(const Component* owner, std::function<void()> callback);
    static void Forget(const Component* owner);

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override { Forget(this); }
};
