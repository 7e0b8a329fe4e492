#include "rewards/CountDownTimer.h"

#include <cmath>

#include "platform/engine/Engine.h"

DateTime NextLevelsDate::nextTimeLevels;

namespace {
const bool registered = (Engine::OnReset([] { NextLevelsDate::nextTimeLevels = {}; }), true);
}

void CountDownTimer::OnEnable() {
    TimerCount = 25;
    if (txtTimer) txtTimer->text = std::to_string(TimerCount);
    StartRoutine(Count());
}

Routine CountDownTimer::Count() {
    while (TimerCount > 0) {
        co_await WaitSeconds(1);
        --TimerCount;
        if (txtTimer) txtTimer->text = std::to_string(TimerCount);
    }
}

void NextLevelsDate::OnEnable() {
    if (!label) label = GetComponent<Text>();
    if (!label) return;
    double days = std::floor((nextTimeLevels.ToUniversalTime() - DateTime::UtcNow()).TotalDays());
    label->text = days >= 0 ? "D-" + std::to_string(static_cast<int>(days)) : "";
}
