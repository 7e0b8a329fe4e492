/*
 * Switches the offers of more moves on and off from the game's settings, the level session and the
 * state of rewarded videos.
 */
#include "store/ExtraMoves.h"

#include "board/SessionAssistant.h"
#include "store/AdsAssistantS.h"
#include "utils/ProjectParameters.h"

ExtraMoves::ExtraMoves(const GameContext& game) : game(game), listening(std::make_shared<bool>(true)) {
    // The handler stays in the shared list after this object is gone; its own copy of the flag
    // pointer lets it check before touching this.
    AdsAssistantS::onVideoAvailabilityChanged.push_back([this, alive = listening](bool available) {
        if (*alive) Refresh(available);
    });
}

// A component never woken is never told it goes: the destructor stops its handler.
ExtraMoves::~ExtraMoves() {
    *listening = false;
}

void ExtraMoves::OnEnable() {
    Refresh(game.ads && game.ads->RewardedVideoAvailability());
}

void ExtraMoves::Refresh(bool adsAvail) {
    const ProjectParameters& p = *ProjectParameters::main;
    const SessionAssistant* session = SessionAssistant::main;
    if (extra_video) extra_video->SetActive(adsAvail && p.on_move_video > 0 && session && !session->extraVideoDone);
    if (extra_coins) extra_coins->SetActive(p.on_move_extra > 0);
}
