#pragma once
#include <vector>

#include "board/BoardCoordinates.h"
#include "platform/engine/Button.h"
#include "utils/GameContext.h"

class Slot;

// One step of a tutorial. Shown, it darkens the screen once the game is ready for its lesson:
// on the first level it lifts the listed tiles above the darkening and a hand points at them one
// after another; in a booster lesson it waits for tiles in the tray, and the highlighted copy of
// the booster button takes the player back to the field. Then the next step follows.
class TutorialPage : public Component {
public:
    explicit TutorialPage(const GameContext& game) : game(game) {}
    const GameContext& game;  // the pages

    bool waitforuserinter = true;
    std::vector<int3> slotpoint;  // the tiles to tap, in order
    Image* imgBG = nullptr;       // the darkening; by default the image three levels up
    GameObject* txtText = nullptr;
    Button* bntSkip = nullptr;
    Button* bntNext = nullptr;
    GameObject* nextPage = nullptr;
    GameObject* bntSetting = nullptr;  // the field's settings button, hidden while a step waits
    GameObject* objHand = nullptr;     // made from "TutorialHand" when first needed

    // Hides this step and shows the next, or ends the tutorial after the last.
    void PressNext();
    void PressSkip() { EndTutorial("skip"); }
    // Restores the step, shows "Field" and clears the level's tutorial.
    void EndTutorial(const std::string& action);
    void SetEnable(bool active);
    void SetRestoreLayer();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Waiting();
    void Lift();
    void PutTilesBack();
    void PointHandAt(const Slot& tile);
    bool IsLifted(const GameObject* o) const;

    struct LiftedTile {
        Slot* tile;  // compared, never followed, once the tile may have gone
        int3 place;
    };
    std::vector<LiftedTile> lifted;
    bool lessonShown = false;
};

// The pointing hand: its child "Finger" bobs towards the place it points at, in real time.
class TutorialHand : public Component {
public:
    Vector2 rest{20, -70};  // the finger's place when its tip touches the point
    Vector2 away{0, -18};   // how far it draws back

protected:
    void Update() override;
};
