#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Time.h"
#include "platform/engine/Math.h"

class Button;
class HeadlessRunner;
struct GameContext;
class Slot;

// The built-in player. It plays as a person would: taps on free tiles (first one whose colour is
// in the tray already, then one that frees the most tiles beneath), the buttons of the pages, one
// continue per level (by video while one can play, else for coins it has), the steps of a tutorial
// as they come, and, when allowed, its boosters when it is stuck.
class AutoPlayer {
public:
    struct Outcome {
        int level = 0;
        bool won = false;
        int taps = 0;
        int frames = 0;  // from the level's start to its end
        int tilesLeft = 0;
        int stars = 0;
        int revives = 0;
        std::string Json() const;
    };

    // Plays the scene of game.
    AutoPlayer(HeadlessRunner& runner, const GameContext& game, bool useBoosters)
        : runner(runner), game(game), useBoosters(useBoosters) {}

    // Plays the level that is starting or running now to its end: a win, or a loss after the
    // one continue. Leaves the game on the win or the lose page.
    Outcome PlayLevel(int maxFrames);
    // From whatever page is showing, gets to the next level and starts it: the title's play,
    // the map's play button, the win page's next, or leaving a lost level for the map first. A
    // level the start-up opens by itself counts as started.
    // False when nothing leads on within maxFrames. Both stop at once when a save fails.
    bool StartNextLevel(int maxFrames);

    // The free tile the player taps next, or none.
    static Slot* ChooseTile();

    // Where its taps go, in canvas pixels: when set, every tap and press goes there (as the
    // window's input, to be recorded); otherwise taps go to the event system and presses click.
    std::function<void(Vector2 canvas)> tapAsInput;
    float paceSeconds = 0;          // game time it takes over each tap and press
    std::optional<int> lastFrame;   // it stops once the game has run this many frames
    bool Ended() const { return lastFrame && Time::frameCount >= *lastFrame; }

private:
    bool Press(const std::string& path);  // clicks the named button; false when it is not shown
    void Tap(Vector2 canvas);
    void Click(Button* button);
    // The pace allows the next tap now; otherwise the player is still on its way to it.
    bool Paced() const;
    bool UseBooster();
    // Follows the tutorial step on the screen: taps where the hand points, presses the
    // highlighted booster or the step's next button. False when no step asks for anything.
    bool FollowTutorial();
    void Step();
    // Frames are left and the game still saves: nothing played after a failed save would be kept.
    bool Going(int maxFrames) const;
    std::string Page() const;
    bool OnBoard() const;
    HeadlessRunner& runner;
    const GameContext& game;
    bool useBoosters;
    int frames = 0;
    int lastAction = -1;  // the frame of its last tap or press
};
