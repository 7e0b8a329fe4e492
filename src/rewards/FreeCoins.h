#pragma once
#include "platform/engine/Component.h"
#include "store/AdsAssistantS.h"
#include "utils/GameContext.h"

// An offer of coins for a rewarded video, shown while a video is available. Once taken it stays
// hidden until the offer is shown anew.
class BonusNotice;

class FreeCoins : public Component {
public:
    explicit FreeCoins(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    GameObject* content = nullptr;  // the offer itself
    GameObject* target = nullptr;   // where the coins fly; the coin counter when none
    BonusNotice* notice = nullptr;  // says so when the video paid nothing
    AdsAssistantS::Placement placement = AdsAssistantS::Placement::Main_Menu;
    bool regenBlock = false;

    void Claim(int coins);
    // Shows the offer while a video is available, unless it was just taken.
    void CheckAvailable(bool value);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine OnClaim(int coins);
    RoutineHandle claiming;
    std::shared_ptr<bool> listening;
};
