/*
 * Pays out one booster for a watched rewarded video and then blocks further claims through the
 * session's extraBoosterDone. The shared index ties picture and payout together: Awake seeds it,
 * OnEnable may move it to the booster sold beside the offer, and OnClaim grants whatever it points
 * to. Claim checks the conditions and starts OnClaim, which stays suspended while the video runs.
 */
#include "store/AdBooster.h"

#include "board/SessionAssistant.h"
#include "play_ui/BoosterButton.h"
#include "play_ui/Effects.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/ItemCounter.h"
#include "screens/UIAssistant.h"
#include "services/TrackingAssistant.h"
#include "store/AdsAssistantS.h"
#include "store/StoreBoosterTab.h"
#include "store/VideoOffer.h"

void AdBooster::Awake() {
    // With 3 boosters, a play count of 7 starts at index 1. An empty list is skipped because a
    // remainder by zero is undefined.
    if (!boosters.empty()) index = static_cast<int>(SessionAssistant::session_count_play % boosters.size());
}

void AdBooster::OnEnable() {
    SessionAssistant* session = SessionAssistant::main;
    if (offer) {
        offer->offered = session && !session->extraBoosterDone;
        offer->Refresh();
    }
    // Beside the offer of a booster the video offers that booster; without one they take turns.
    const std::string shown = beside ? beside->Shown() : BoosterButton::boosterSelectedId;
    // When no picture carries the shown name, index keeps its value and the turn order stands.
    for (size_t i = 0; i < boosters.size(); ++i)
        if (boosters[i]->name == shown) index = static_cast<int>(i);
    for (size_t i = 0; i < boosters.size(); ++i) boosters[i]->SetActive(static_cast<int>(i) == index);
}

void AdBooster::Claim() {
    if (CPanel::uiAnimation == 0 && SessionAssistant::main && !SessionAssistant::main->extraBoosterDone)
        StartRoutine(OnClaim());
}

Routine AdBooster::OnClaim() {
    game.pages->SetPanelVisible("LoadingSimple", true, false);
    co_await AdsAssistantS::main->ShowRewardVideo(AdsAssistantS::Placement::Extra_Booster);
    game.pages->SetPanelVisible("LoadingSimple", false, false);
    if (AdsAssistantS::main->rewardStatus != AdsAssistantS::RewardStatus::REWARED || boosters.empty())
        co_return;
    // The booster the offer showed is the one the player receives.
    const std::string& id = boosters[static_cast<size_t>(index)]->name;
    game.profile->local_profile[id] += 1;
    ItemCounter::RefreshAll();
    TrackingAssistant::EventItemEarned("booster", 1, "video", id);
    BoosterBubble::Bubbling(content, id, 1);
    SessionAssistant::main->extraBoosterDone = true;
    if (offer) {
        offer->offered = false;
        offer->Refresh();
    }
    co_await WaitSeconds(0.5f);
    // Advances the turn only after a payout, wrapping from 2 to 0 with 3 boosters. The picture
    // itself follows at the next OnEnable.
    index = (index + 1) % static_cast<int>(boosters.size());
}
