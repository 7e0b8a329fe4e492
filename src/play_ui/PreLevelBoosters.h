#pragma once
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Text.h"
#include "utils/GameContext.h"

// A booster to equip before a level, toggled in the shared bag. Below its level it is locked and
// shows "LV." with the level; without one in the inventory a tap opens the booster store.
class SUBoosterButton : public Component {
public:
    // The equipped boosters' item keys, in the order they were equipped, each once.
    static std::vector<std::string> bag;

    explicit SUBoosterButton(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    std::string boosterItemId;
    int limit_level = 0;
    GameObject* active = nullptr;
    GameObject* inactive = nullptr;
    Text* txtLimitLevel = nullptr;
    GameObject* selected = nullptr;
    GameObject* unselected = nullptr;
    GameObject* boosterTitle = nullptr;
    Text* boosterDesc = nullptr;
    Button* button = nullptr;

    bool equiped() const { return _equiped; }
    void SetEquiped(bool value);
    void OnClick();
    // One booster object per key of the bag, under parent; each acts once the level is played,
    // spending the context's profile's item.
    static void Generate(GameObject* parent, const GameContext& game);
    // The same for the given keys; paid ones act without spending (a restarted level's).
    static void Deal(GameObject* parent, const GameContext& game, const std::vector<std::string>& keys,
                     bool paid);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool _equiped = true;
};

// One equipped booster in the level about to start. It waits until no tutorial runs, no panel
// animates and play has been calm for a moment, then spends its item and acts. If its level is
// left first, it goes without spending anything.
class SUBooster : public Component {
public:
    explicit SUBooster(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile
    std::string id;
    float wait = 0;   // seconds of calm play before it acts
    int session = 0;  // the session it belongs to
    bool paid = false;  // spent already on this level, before a restart

protected:
    void OnEnable() override;

private:
    Routine Act();
    void Apply();
};

// The level-start popup: the level's number and stars, the boosters to equip, Play. A booster the
// player has just reached is explained over it.
class PreLevelPopup : public Component {
public:
    static int level;
    explicit PreLevelPopup(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages
    Text* title = nullptr;
    std::vector<GameObject*> stars;

    // Opens the popup of game's pages for a level of the map.
    static void Open(const GameContext& game, int level);
    void Play();

protected:
    void OnEnable() override;

private:
    Routine Start(int number);
    Routine Explain();
};
