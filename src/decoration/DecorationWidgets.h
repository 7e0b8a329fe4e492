#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Text.h"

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
