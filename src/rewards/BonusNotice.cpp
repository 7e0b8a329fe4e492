#include "rewards/BonusNotice.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "profile/ProfileAssistant.h"
#include "rewards/BonusClock.h"
#include "screens/LocalizationAssistant.h"
#include "screens/UIAssistant.h"

void BonusNotice::SayReadyAt(const DateTime& next) {
    Say(LocalizationAssistant::Phrase("bonus_ready_in", {BonusClock::TimeLeft(next)}));
}

void BonusNotice::Say(const std::string& words) {
    if (!line || !text) return;
    text->text = words;
    line->SetActive(true);
    hideAt = Time::realtimeSinceStartup + shownSeconds;
    Engine::RequestRedraw();
}

void BonusNotice::Update() {
    if (!line || !line->activeSelf()) return;
    double left = hideAt - Time::realtimeSinceStartup;
    if (left > 0) {
        Engine::WakeWithin(left);
        return;
    }
    line->SetActive(false);
    Engine::RequestRedraw();
}

void SpinWheelButton::Tap() {
    if (!game.profile) return;
    BonusClock::KeepNextDatesInReach(game.profile);
    const DateTime& next = game.profile->local_profile.next_spin;
    if (!BonusClock::IsDue(next) && notice)
        notice->SayReadyAt(next);
    else if (game.pages)
        game.pages->ShowPage("SpinWheel");
}

void SpinWheelButton::OnEnable() {
    Refresh();
}

void SpinWheelButton::Update() {
    if (txtTimer && txtTimer->activeSelf()) Engine::WakeWithin(1);
    if (Time::realtimeSinceStartup - lastTime < 1) return;
    lastTime = Time::realtimeSinceStartup;
    Refresh();
}

void SpinWheelButton::Refresh() {
    if (!txtTimer || !game.profile) return;
    const DateTime& next = game.profile->local_profile.next_spin;
    txtTimer->SetActive(!BonusClock::IsDue(next));
    BonusClock::ShowTimeLeft(txtTimer->GetComponentInChildren<Text>(true), next);
}
