#pragma once
#include "platform/engine/DateTime.h"
#include "platform/engine/Text.h"

// Counts down from 25 to 0, one a second of game time, from each time it is shown.
class CountDownTimer : public Component {
public:
    Text* txtTimer = nullptr;
    int TimerCount = 25;

protected:
    void OnEnable() override;

private:
    Routine Count();
};

// "D-" and the whole days from now (universal time) to nextTimeLevels; empty once that has passed.
class NextLevelsDate : public Component {
public:
    Text* label = nullptr;
    static DateTime nextTimeLevels;

protected:
    void OnEnable() override;
};
