#pragma once
#include <string>

#include "board/TutorialType.h"
#include "platform/engine/Component.h"
#include "platform/engine/World.h"
#include "utils/GameContext.h"

// The node holding one group of step pages per tutorial, each group named like its tutorial.
// Shown, it shows the group of the session's tutorial at its first step; hidden, no tutorial
// runs any more.
class TutorialPageTab : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The groups of the panel "Tutorial_Outer", one per booster to explain, each named by the booster's
// item key; shown, it shows the group of currentTutorial (hiding does not reset it).
class TutorialPageOuterTab : public Component {
public:
    static std::string currentTutorial;  // the key of the booster explained; empty for none

protected:
    void OnEnable() override;
};

// The panel of the outer tutorial: once shown and the pages are calm, a press anywhere on it (or its
// button) hides it. A press is heard as it comes, so a tap within one frame counts too.
class TutorialPageOuter : public Component, public PointerHandler {
public:
    explicit TutorialPageOuter(const GameContext& game) : game(game) {}
    const GameContext& game;  // the pages
    bool waitforuserinter = true;

    void Hide();
    void OnPointerDown(const PointerEvent&) override {
        if (armed) Hide();
    }

protected:
    void OnEnable() override;

private:
    Routine Arm();
    bool armed = false;
};
