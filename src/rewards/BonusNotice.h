#pragma once
#include <functional>
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/DateTime.h"
#include "utils/GameContext.h"

class Text;

// A line under the map's bonus buttons that says for a few seconds when a tapped bonus that is
// still cooling down comes back ("Ready again in 03:12:00"), or what became of a video.
class BonusNotice : public Component {
public:
    static constexpr double shownSeconds = 3;

    GameObject* line = nullptr;  // shown while there is something to say
    Text* text = nullptr;

    // Says when the bonus whose next date this is comes back.
    void SayReadyAt(const DateTime& next);
    void Say(const std::string& words);

protected:
    void Update() override;

private:
    double hideAt = 0;
};

// The spin wheel's button on the map: its own countdown while the wheel rests, and a tap then
// says when it turns again instead of opening a page with nothing to do.
class SpinWheelButton : public Component {
public:
    explicit SpinWheelButton(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    GameObject* txtTimer = nullptr;  // holds the countdown text, shown while the wheel rests
    BonusNotice* notice = nullptr;

    void Tap();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    double lastTime = 0;
};
