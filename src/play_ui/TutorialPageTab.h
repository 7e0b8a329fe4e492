#pragma once
#include "board/TutorialType.h"
#include "platform/engine/Component.h"

// The node holding one group of step pages per tutorial, each group named like its tutorial.
// Shown, it shows the group of the session's tutorial at its first step; hidden, no tutorial
// runs any more.
class TutorialPageTab : public Component {
public:
    static TutorialPageTab* main;

protected:
    void Awake() override { main = this; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// The kinds of the simpler hint that any tap dismisses.
enum class TutorialPageOuterType {
    NONE = 0,
    SUBOOSTER_BOMBS = 1,
    SUBOOSTER_LADYBIRD = 2,
    SUBOOSTER_RAINBOW = 3,
    SUBOOSTER_MOVE = 4
};

// The groups of the panel "Tutorial_Outer", chosen like the tutorial groups (no reset on hiding).
class TutorialPageOuterTab : public Component {
public:
    static TutorialPageOuterTab* main;
    static TutorialPageOuterType currentTutorial;

protected:
    void Awake() override { main = this; }
    void OnEnable() override;
    void OnDestroy() override;
};
