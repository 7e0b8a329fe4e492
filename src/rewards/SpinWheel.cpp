#include "rewards/SpinWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "profile/ProfileAssistant.h"
#include "rewards/BonusClock.h"
#include "rewards/BonusPayout.h"
#include "rewards/BonusTab.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "utils/ProjectParameters.h"

namespace {
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float value, float length) {
    float r = std::fmod(value, length);
    return r < 0 ? r + length : r;
}

UserProfile& Profile(const GameContext& game) {
    return game.profile->local_profile;
}
}  // namespace

bool SpinWheel::HasPrizes() const {
    return ProjectParameters::main && !ProjectParameters::main->dailyRewards.empty();
}

float SpinWheel::WheelAngle() const {
    return wheel ? wheel->transform.localEulerAngles.z : 0;
}

void SpinWheel::SetWheelAngle(float degrees) {
    if (wheel) wheel->transform.localEulerAngles.z = degrees;
}

void SpinWheel::OnEnable() {
    StopAllRoutines();
    SetWheelAngle(45.f * static_cast<float>(Random::Range(0, segments)));
    if (stopButton) {
        stopButton->gameObject->SetActive(false);
        stopButton->transform().localScale = Vector3::one();
    }
    UpdateWheelItems();
    Spin();
}

void SpinWheel::Update() {
    if (cursor)
        if (const Clip* clip = cursor->Get(cursorClipName))
            clip->Sample(*cursor->gameObject, 1 - Repeat(WheelAngle(), 45) / 45);
    if (nextSpinDaily && nextSpinDaily->activeSelf()) {
        Engine::WakeWithin(1);
        if (game.profile)
            BonusClock::ShowTimeLeft(txtNextSpin, Profile(game).next_spin, "wheel_next");
        Spin();  // the wheel starts by itself the moment the spin is due
    }
}

void SpinWheel::Spin() {
    if (!game.profile) return;
    bool prizes = HasPrizes();
    if (wheel) wheel->SetActive(prizes);
    if (noWheel) noWheel->SetActive(!prizes);
    if (!prizes) {
        if (nextSpinDaily) nextSpinDaily->SetActive(false);
        return;
    }
    BonusClock::KeepNextDatesInReach(game.profile);
    if (!BonusClock::IsDue(Profile(game).next_spin)) {
        if (nextSpinDaily) nextSpinDaily->SetActive(true);
        return;
    }
    if (nextSpinDaily) nextSpinDaily->SetActive(false);
    UpdateWheelItems();
    StartRoutine(Run());
}

void SpinWheel::UpdateWheelItems() {
    if (!wheel || !ProjectParameters::main) return;
    const auto& daily = ProjectParameters::main->dailyRewards;
    for (int i = 0; i < wheel->childCount(); ++i) {
        GameObject* segment = wheel->GetChild(i);
        const PieceReward* prize =
            static_cast<size_t>(i) < daily.size() ? &daily[static_cast<size_t>(i)] : nullptr;
        for (auto& child : segment->children()) {
            if (child->name == "count") {
                child->SetActive(prize && prize->count > 1);
                if (auto* text = child->GetComponent<Text>(); text && prize)
                    text->text = "x" + std::to_string(prize->count);
            } else {
                child->SetActive(prize && child->name == prize->id);
            }
        }
    }
}

Routine SpinWheel::PlayClip(GameObject* target, const std::string& name) {
    auto* clips = target->GetComponent<Animation>();
    const Clip* clip = clips ? clips->Get(name) : nullptr;
    if (!clip) co_return;
    for (float t = 0;; t += Time::unscaledDeltaTime) {
        clip->Sample(*target, t);
        if (t >= clip->length) break;
        co_await NextFrame();
    }
}

Routine SpinWheel::Run() {
    co_await WaitSeconds(1);
    float speed = 0;
    while (speed < maxspeed) {
        float dt = Time::smoothDeltaTime;
        speed = MoveTowards(speed, maxspeed, dt * 45 * accelate);
        SetWheelAngle(WheelAngle() - speed * dt);
        co_await NextFrame();
    }
    stopped = false;
    if (stopButton) {
        stopButton->gameObject->SetActive(true);
        StartRoutine(PlayClip(stopButton->gameObject, "SWButtonShow"));
        stopButton->onClick.clear();
        stopButton->AddListener([this] { stopped = true; });
    }
    while (!stopped) {
        // It turns for a player who looks; left alone it holds still until the next input.
        if (!Engine::attended()) co_await WaitUntil([this] { return stopped || Engine::attended(); });
        SetWheelAngle(WheelAngle() - speed * Time::deltaTime);
        co_await NextFrame();
    }
    if (stopButton) {
        stopButton->onClick.clear();
        StartRoutine(PlayClip(stopButton->gameObject, "SWButtonHide"));
    }

    // The prize is drawn among the segments shown, and paid with its next date at once: leaving
    // the wheel while it slows down loses nothing.
    const auto& daily = ProjectParameters::main->dailyRewards;
    target = Profile(game).GetRewardTarget("daily", std::min(segments, wheel ? wheel->childCount() : segments));
    const PieceReward prize = daily[static_cast<size_t>(target)];
    BonusPayout::Credit(game.profile, {prize}, "daily_spin", "daily");
    unshown = prize;
    int hours = ProjectParameters::main->dailyreward_hour;
    Profile(game).next_spin = DateTime::Now().AddHours(hours);
    game.profile->SaveUserInventory();
    BonusClock::RemindOfBoxAndWheel(game.profile);

    target_angle = 45.f * static_cast<float>(target) - 360 - 1080;
    intrigue = Random::value() > 0.5f ? 12.5f : -32.5f;
    current_angle = Repeat(WheelAngle(), 360);
    while (intrigue != 0 || current_angle != target_angle) {
        float dt = Time::smoothDeltaTime;
        float goal = target_angle + intrigue;
        float limit = std::min(maxspeed, std::fabs(current_angle - goal) + 2);
        speed = MoveTowards(speed, limit, 2 * dt * (std::fabs(speed) + 5));
        current_angle = MoveTowards(current_angle, goal, dt * speed);
        SetWheelAngle(current_angle);
        if (current_angle == goal) intrigue = 0;
        co_await NextFrame();
    }

    if (stopButton) stopButton->gameObject->SetActive(false);
    if (nextSpinDaily) nextSpinDaily->SetActive(true);
    ShowPrize();
}

void SpinWheel::ShowPrize() {
    if (!unshown) return;
    BonusTab::SetCreditedReward(unshown->id, unshown->count, RewardType::Daily, 0);
    unshown.reset();
    AudioAssistant::Shot("DailySpinBonus");
    game.pages->ShowPage("Reward");
}

// Left while it slows down (the back key, the close button), the wheel still tells the prize it
// paid; not when it goes with the whole scene (its object stays active then).
void SpinWheel::OnDisable() {
    if (!gameObject->activeInHierarchy()) ShowPrize();
}
