#pragma once
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/PlayerInput.h"

// What makes a run repeatable: the seed of the engine's generator and the moment the run's clock
// starts at. That clock then moves on with the game's frames, so two runs started alike and given
// the same input deal the same boards and show the same pages.
struct RunStart {
    int seed = 0;
    int64_t startSeconds = 0;       // universal time, seconds since 1970
    int width = 540, height = 960;  // the window the player's input was given in
    bool attended = false;          // a person played, and the game could ask them
    std::string ads = "off";        // how the sandbox ad network answered (the --ads setting)
};

// Seeds the generator and installs the run's clock. Call after the engine is made.
void StartRun(const RunStart& start);
// The run of --seed N: its clock starts at today's midnight, local time, plus N seconds.
RunStart SeededRun(int seed);
// A run recorded without a seed: a seed of its own, and the clock starting now.
RunStart FreshRun();

// A record of the player's input, as JSON lines. The run's start comes first,
// {"seed":S,"start":T,"window":[W,H]} (with "player":true when a person played, "ads":A when the
// sandbox ad network answered, as --ads A); then one line per input with
// the frame it came on (the frames run before it, the frame a trace gives for what it did):
//   {"frame":F,"tap":[x,y]}             a press and release in one place ("hold":N frames between)
//   {"frame":F,"press":[x,y]}, "move", "release"   the same for a press that moved (a drag)
//   {"frame":F,"wheel":N,"at":[x,y]}    N steps of the wheel, positive away from the player
//   {"frame":F,"key":"Escape"}          the back key
//   {"frame":F,"text":C}                a character typed (its Unicode code point; 8 for backspace)
//   {"frame":F,"resize":[w,h]}          the window's new size
//   {"frame":F,"pause":true}            the window lost (true) or regained (false) the focus
//   {"frame":F,"end":true}              the last frame of the run
// Places are window pixels from the top left. The pointer's moves without a press are not kept.
class InputRecorder {
public:
    bool Open(const std::string& path, const RunStart& start, std::string& error);
    void Add(int frame, const PlayerInput& input);
    void End(int frame);

private:
    void Write(const std::string& line);
    std::ofstream out;
    // A press is held back until its release tells whether it was a tap or a drag; what comes
    // meanwhile waits behind it, so the lines stay in the order of their frames.
    struct Pending {
        int frame;
        PlayerInput press;
        bool moved = false;
        std::vector<std::pair<int, PlayerInput>> after;
    };
    std::optional<Pending> pending;
};

// A record read back: the run's start and the input, frame by frame.
struct InputTape {
    RunStart start;
    std::vector<std::pair<int, PlayerInput>> inputs;  // in the order they are applied
    std::optional<int> endFrame;                      // the frame of its {"end"} line, if it has one

    // The last frame to run: the record's end when it has one, else the given frame count (--frames),
    // else a second after the last input, so that the last input shows.
    int LastFrame(std::optional<int> frames) const;

    // Reads a record; on failure none, with the reason (file and line) in error.
    static std::optional<InputTape> Read(const std::string& path, std::string& error);
};

// The input a run takes, frame by frame: the window's own, or a record's when replaying (the
// window's is then left aside). What is taken is recorded when a recorder is open.
class RunInput {
public:
    std::optional<InputTape> tape;
    std::optional<InputRecorder> recorder;
    std::optional<int> lastFrame;  // the run ends once it has run this many frames

    // The input to apply once the given number of frames has run.
    std::vector<PlayerInput> ForFrame(int frame, std::vector<PlayerInput> live);
    // The run has run its last frame.
    bool Ended(int framesRun) const { return lastFrame && framesRun >= *lastFrame; }

private:
    size_t next = 0;
};
