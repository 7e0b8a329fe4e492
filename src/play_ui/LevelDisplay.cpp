#include "play_ui/LevelDisplay.h"

#include "screens/LocalizationAssistant.h"

#include <algorithm>

#include "board/BoxAssistant.h"
#include "board/LevelProfile.h"
#include "board/SessionAssistant.h"
#include "board/Slot.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Time.h"
#include "profile/ProfileAssistant.h"

namespace {
float MoveTowards(float value, float goal, float step) {
    return value < goal ? std::min(goal, value + step) : std::max(goal, value - step);
}

float Limit() {
    return LevelProfile::main ? static_cast<float>(LevelProfile::main->limittime) : 0;
}

// A share of a whole that may be nothing: an empty whole shows empty.
float Share(float part, float whole) {
    return whole > 0 ? std::clamp(part / whole, 0.f, 1.f) : 0.f;
}

SessionAssistant* Session() {
    return SessionAssistant::main;
}
}  // namespace

void LevelNumberLabel::Refresh() {
    int level = Session() ? Session()->GetLevel() : 0;
    if (!text || level == shown) return;
    shown = level;
    text->text = LocalizationAssistant::Phrase("levelN", {std::to_string(level)});
    Engine::RequestRedraw();
}

void GoalLabel::Refresh() {
    int left = static_cast<int>(std::count_if(Slot::all.begin(), Slot::all.end(), [](const auto& entry) {
        return entry.second->status == Slot::Status::Idle;
    }));
    if (!text || left == shown) return;
    shown = left;
    Engine::RequestRedraw();
    text->text = left == 1 ? LocalizationAssistant::Phrase("goal_one_tile_left")
                           : LocalizationAssistant::Phrase("goal_tiles_left", {std::to_string(left)});
}

void ScoreStar::OnEnable() {
    lastUpdate = Time::realtimeSinceStartup;
    filled = false;
    if (image) image->SetEnabled(false);
    if (particle) particle->SetActive(false);
}

void ScoreStar::Update() {
    if (filled || !LevelProfile::main) return;
    if (Time::realtimeSinceStartup - lastUpdate < static_cast<int>(starType) * 0.5) return;
    lastUpdate = Time::realtimeSinceStartup;
    int count = fromCurrentScore && Session()
                    ? Session()->stars
                    : game.profile->local_profile.GetStars(LevelProfile::main->level);
    filled = starType == StarType::All || count >= static_cast<int>(starType) + 1;
    if (!filled || !image) return;
    image->SetEnabled(true);
    image->transform().localScale = Vector3::zero();
    DOScale(image->transform(), 1, 0.35f)->SetEase(Ease::OutBack).SetRealtime();
    if (particle) particle->SetActive(true);
}

void UIRevive::OnEnable() {
    SessionAssistant* session = Session();
    bool full = session && BoxAssistant::main && BoxAssistant::main->IsFull();
    const bool video = videoContinue && videoContinue(full && !session->extraVideoDone);
    if (bntReviveCoins) {
        bntReviveCoins->SetActive(full);
        bntReviveCoins->GetComponent<RectTransform>()->anchoredPosition = video ? coinsUnderVideo : coinsAlone;
    }
    if (price && session) price->text = std::to_string(session->RevivePrice());
}

void BurnLastMoves::OnEnable() {
    if (button) button->SetInteractable(true);
}

void BurnLastMoves::OnClick() {
    if (!Session() || !Slot::all.empty()) return;  // tiles left: this is no win
    if (button) button->SetInteractable(false);
    Session()->CompleteWin(true);
}

void ProgressBar::Update() {
    transform().localEulerAngles.z -= turnSpeed * Time::deltaTime;
    Engine::RequestRedraw();
}
