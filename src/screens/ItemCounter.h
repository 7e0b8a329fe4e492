#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Text.h"
#include "platform/engine/Tween.h"
#include "utils/GameContext.h"

// A label showing how many of an item the player owns. Every change of an inventory count calls
// RefreshAll so that every label redraws; masks and phrases listen on the same list, so a change
// of language redraws them too. The coins count up to a new amount over 3 s while shown, from the
// second refresh on; other items jump at once.
class ItemCounter : public Component {
public:
    // Counts the context's profile's items (none without a profile).
    explicit ItemCounter(const GameContext& game) : game(game) {}
    const GameContext& game;

    static constexpr float countUpSeconds = 3.0f;
    std::string itemID;
    bool isInitialized = false;

    void Refresh();
    static void RefreshAll();
    // Items granted but still flying to their counters: the counters leave them out until they land,
    // then count up to them.
    static std::map<std::string, int> onTheWay;
    static void OnTheWay(const std::string& item, int count);
    static void Landed(const std::string& item, int count);
    // The refresh callbacks of every live counter, mask and phrase, each with its owner.
    static std::vector<std::pair<const Component*, std::function<void()>>> refresh;
    static void Listen(const Component* owner, std::function<void()> callback);
    static void Forget(const Component* owner);

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override { Forget(this); }

private:
    TweenPtr countUp;
};
