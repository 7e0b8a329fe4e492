#pragma once
#include <functional>

#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/Tween.h"
#include "play_ui/ScoreBar.h"
#include "utils/GameContext.h"

class Button;

// Small displays of the level in play and of its win and lose pages. Each reads the session and
// the level record and eases towards what it reads in real time, so it moves on while a page has
// stopped the game's time.

// "Level N" of the level being played.
class LevelNumberLabel : public Component {
public:
    Text* text = nullptr;

protected:
    void OnEnable() override {
        shown = -1;  // the language may have changed while hidden
        Refresh();
    }
    void Update() override { Refresh(); }

private:
    void Refresh();
    int shown = -1;
};

// The level's goal: every tile cleared, and how many are left.
class GoalLabel : public Component {
public:
    Text* text = nullptr;

protected:
    void OnEnable() override {
        shown = -1;  // the language may have changed while hidden
        Refresh();
    }
    void Update() override { Refresh(); }

private:
    void Refresh();
    int shown = -1;
};

// One star of the win page. It fills starType × 0.5 s after the page opens, if earned, with a
// pop and a burst of sparks.
class ScoreStar : public Component {
public:
    explicit ScoreStar(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile, for the stored stars

    Image* image = nullptr;
    GameObject* particle = nullptr;  // the sparks, shown when the star fills
    StarType starType = StarType::First;
    bool fromCurrentScore = true;  // the stars of this win, else the stored ones of the level
    bool filled = false;

protected:
    void OnEnable() override;
    void Update() override;

private:
    double lastUpdate = 0;
};

// The continues of the lose page, only while the tray is full: for coins always, and above it by
// video once a level, where the game has videos. No continue waits on a video.
class UIRevive : public Component {
public:
    GameObject* bntReviveVideo = nullptr;
    GameObject* bntReviveCoins = nullptr;
    Text* price = nullptr;
    // The continue by video, where the game has one: offers it when asked to (and the game can),
    // answers whether it stands on the page.
    std::function<bool(bool wanted)> videoContinue;
    // Where the coin continue stands: alone, or under the video's.
    Vector2 coinsAlone, coinsUnderVideo;

protected:
    void OnEnable() override;
};

// Ends the level as won at once, but never over a board that still holds tiles.
class BurnLastMoves : public Component {
public:
    Button* button = nullptr;
    void OnClick();

protected:
    void OnEnable() override;
};

// A busy spinner.
class ProgressBar : public Component {
public:
    float turnSpeed = 250;  // degrees per second

protected:
    void Update() override;
};
