#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "utils/GameContext.h"

class StoreBoosterTab;
class VideoOffer;

// A rewarded video for a booster, once per level, shown while a video can play. The booster it
// shows is the one it grants: the one its page sells for coins, or in turn where that has none.
class AdBooster : public Component {
public:
    explicit AdBooster(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages
    GameObject* content = nullptr;
    VideoOffer* offer = nullptr;        // of the button in content: shows content while a video is ready
    std::vector<GameObject*> boosters;  // one picture per booster, named like its item key
    const StoreBoosterTab* beside = nullptr;  // the coin offers on its page: it offers the booster they show
    int index = 0;

    void Claim();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Routine OnClaim();
};
