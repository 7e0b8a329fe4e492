#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "utils/GameContext.h"

// The Room tab's notice badge: shown exactly while some quest is affordable.
class ButtonDecoration : public Component {
public:
    GameObject* noticeObj = nullptr;
    void UpdateNotice();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int listener = 0;
};

// The player's gems on the Room page, kept up to date with every change of the total.
class GemCounter : public Component {
public:
    explicit GemCounter(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile
    Text* label = nullptr;
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;

private:
    int listener = 0;
};

// The Room page's title: the name of the room on show.
class RoomTitle : public Component {
public:
    explicit RoomTitle(const GameContext& game) : game(game) {}
    const GameContext& game;  // the room
    Text* label = nullptr;

protected:
    void Update() override;

private:
    std::string shown;
};

// A cloud that swings gently up and down on a circle, force degrees per second.
class Cloud : public Component {
public:
    float angle = 0;
    float force = 12;
    float radius = 0.25f;
    Vector3 origin;

    void OnPositionChanged(Vector2 delta);
    static float radiansResult(float degrees) { return degrees * 0.017453292f; }

protected:
    void Start() override;
    void Update() override;
};

// One room on the rooms tab of the themes page: how many of its objects stand restored, and the
// way in. A room under way opens the Room page; a finished one replays its restoration there; a
// room not reached yet is locked.
class RoomCard : public Component {
public:
    enum class State { Locked, Open, Restored };
    struct Progress {
        int restored = 0, total = 0;
    };

    // The card opens the context's room.
    explicit RoomCard(const GameContext& game) : game(game) {}
    const GameContext& game;
    std::string roomKey;
    Image* face = nullptr;
    Text* count = nullptr;
    RectTransform* bar = nullptr;  // its width is the share restored of barWidth
    float barWidth = 0;
    GameObject* lockObj = nullptr;
    GameObject* doneObj = nullptr;
    GameObject* bntGo = nullptr;
    GameObject* bntReplay = nullptr;

    static Progress ProgressOf(const std::string& room);
    static State StateOf(const std::string& room);
    void Refresh();
    // What the card's button does: to the Room page, replaying the room there when it is finished.
    void Enter();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;

private:
    int listener = 0;
};
