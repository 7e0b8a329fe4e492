#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "TempFolder.h"
#include "app/Replay.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Random.h"

namespace {

using Kind = PlayerInput::Kind;
using Schedule = std::vector<std::pair<int, PlayerInput>>;

std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    return lines;
}

// What a player does, frame by frame, and what reading the record back gives.
TEST(InputRecord, ReadsBackAsThePlayerGaveIt) {
    TempFolder folder;
    const Schedule given = {
        {5, {Kind::Press, 100, 200}},      {5, {Kind::Release, 100, 200}},   // a tap within a frame
        {9, {Kind::Press, 30, 40}},        {11, {Kind::Back}},               // Escape while pressed
        {12, {Kind::Move, 30, 40}},        {14, {Kind::Release, 30, 40}},    // a held tap
        {20, {Kind::Press, 300, 800}},     {21, {Kind::Move, 300, 700}},     // a drag
        {22, {Kind::Move, 300, 600}},      {22, {Kind::Release, 300, 600}},  //
        {30, {Kind::Wheel, 270, 480, -2}}, {31, {Kind::Resize, 720, 1280}},
        {40, {Kind::Pause, 0, 0, 1}},      {90, {Kind::Pause, 0, 0, 0}},
        {91, {Kind::Text, 0, 0, 'k'}},     {92, {Kind::Text, 0, 0, 0xD55C}},  // typed, one by one
        {93, {Kind::Text, 0, 0, '\b'}},
    };
    {
        InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(
            recorder.Open((folder / "run.jsonl").string(), {.seed = 7, .startSeconds = 1'800'000'000}, error))
            << error;
        for (const auto& [frame, input] : given) recorder.Add(frame, input);
        recorder.Add(95, {Kind::Move, 1, 1});  // the pointer wandering without a press is not kept
        recorder.End(100);
    }
    std::vector<nlohmann::json> lines = Lines(folder.Read("run.jsonl"));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"seed":7,"start":1800000000,"window":[540,960]})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"frame":5,"tap":[100,200]})"));
    EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"frame":9,"tap":[30,40],"hold":5})"));
    EXPECT_EQ(lines[3], nlohmann::json::parse(R"({"frame":11,"key":"Escape"})"));
    EXPECT_EQ(lines.back(), nlohmann::json::parse(R"({"frame":100,"end":true})"));

    std::string error;
    auto tape = InputTape::Read((folder / "run.jsonl").string(), error);
    ASSERT_TRUE(tape) << error;
    EXPECT_EQ(tape->start.seed, 7);
    EXPECT_EQ(tape->start.startSeconds, 1'800'000'000);
    EXPECT_EQ(tape->endFrame, 100);
    Schedule expected = given;
    std::erase_if(expected, [](const auto& e) { return e.first == 12; });  // a move that went nowhere
    EXPECT_EQ(tape->inputs, expected);
}

// A run with the sandbox ad network keeps how it answered, so that its replay meets the same ads;
// a run without one (the default, above) says nothing of ads.
TEST(InputRecord, TheRecordKeepsTheSandboxAdNetworksAnswer) {
    TempFolder folder;
    {
        InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open((folder / "run.jsonl").string(), {.seed = 3, .ads = "nofill"}, error)) << error;
        recorder.End(10);
    }
    EXPECT_EQ(Lines(folder.Read("run.jsonl"))[0]["ads"], "nofill");
    std::string error;
    auto tape = InputTape::Read((folder / "run.jsonl").string(), error);
    ASSERT_TRUE(tape) << error;
    EXPECT_EQ(tape->start.ads, "nofill");
}

TEST(InputRecord, ABrokenRecordSaysWhereAndWhy) {
    TempFolder folder;
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty"},
        {"{\"frame\":1,\"tap\":[1,2]}\n", "line 1"},
        {"{\"seed\":1}\nnot json\n", "line 2"},
        {"{\"seed\":1}\n{\"tap\":[1,2]}\n", "line 2"},
        {"{\"seed\":1}\n{\"frame\":3,\"tap\":[1]}\n", "\"tap\""},
        {"{\"seed\":1}\n{\"frame\":3,\"key\":\"Enter\"}\n", "Escape"},
        {"{\"seed\":1}\n{\"frame\":3,\"jump\":true}\n", "no input"},
        {"{\"seed\":1,\"window\":[0,9]}\n", "window"},
        {"{\"seed\":1,\"ads\":\"sometimes\"}\n", "\"ads\""},
    };
    for (const auto& [text, reason] : cases) {
        folder.Write("bad.jsonl", text);
        std::string error;
        EXPECT_FALSE(InputTape::Read((folder / "bad.jsonl").string(), error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " → " << error;
    }
    std::string error;
    EXPECT_FALSE(InputTape::Read((folder / "missing.jsonl").string(), error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(InputRecord, AReplayTakesOnlyTheRecordsInput) {
    RunInput input;
    input.tape =
        InputTape{.start = {}, .inputs = {{2, {Kind::Back}}, {4, {Kind::Press, 1, 2}}, {4, {Kind::Release, 1, 2}}}};
    input.lastFrame = 6;
    EXPECT_TRUE(input.ForFrame(1, {{Kind::Back}}).empty());  // the window's own input is left aside
    EXPECT_EQ(input.ForFrame(2, {}).size(), 1u);
    EXPECT_TRUE(input.ForFrame(3, {}).empty());
    EXPECT_EQ(input.ForFrame(4, {}).size(), 2u);
    EXPECT_FALSE(input.Ended(5));
    EXPECT_TRUE(input.Ended(6));
    RunInput live;
    EXPECT_EQ(live.ForFrame(1, {{Kind::Back}}).size(), 1u);
    EXPECT_FALSE(live.Ended(1000));
}

// A replay ends at its record's end line; without one at --frames, which may run past the last
// input; without either a second after the last input, so that it shows.
TEST(InputRecord, AReplayEndsAtItsEndLineElseAtTheFramesGivenElseASecondAfterItsLastInput) {
    struct Case {
        std::optional<int> endLine, frames;
        std::vector<int> inputFrames;
        int last;
    } cases[] = {
        {100, std::nullopt, {40}, 100}, {100, 50, {40}, 100}, {100, 500, {40}, 100},
        {std::nullopt, 500, {40}, 500}, {std::nullopt, 10, {40}, 10},  {std::nullopt, std::nullopt, {5, 40}, 100},
        {std::nullopt, std::nullopt, {}, 60},
    };
    for (const Case& c : cases) {
        InputTape tape{.endFrame = c.endLine};
        for (int frame : c.inputFrames) tape.inputs.push_back({frame, {Kind::Back}});
        EXPECT_EQ(tape.LastFrame(c.frames), c.last) << c.endLine.value_or(-1) << " " << c.frames.value_or(-1);
    }
}

// The window shows the canvas scaled to fit, with bars where the shapes differ.
TEST(InputRouter, WindowPixelsLandOnTheCanvasThroughTheBars) {
    struct Case {
        int width, height, x, y;
        Vector2 canvas;
    } cases[] = {
        {540, 960, 0, 0, {1, 1919}},         // the default window: half the canvas, no bars
        {540, 960, 539, 959, {1079, 1}},     //
        {540, 1200, 270, 120, {541, 1919}},  // taller: bars of 120 above and below
        {1080, 960, 270, 480, {541, 959}},   // wider: the canvas takes the window's shape
        {960, 960, 210, 480, {1, 959}},      // square: the portrait canvas, bars of 210 at the sides
    };
    for (const Case& c : cases) {
        InputRouter router(c.width, c.height);
        Vector2 at = router.ToCanvas(c.x, c.y);
        EXPECT_NEAR(at.x, c.canvas.x, 0.01f) << c.width << "x" << c.height << " " << c.x;
        EXPECT_NEAR(at.y, c.canvas.y, 0.01f) << c.width << "x" << c.height << " " << c.y;
        Vector2 back = router.ToWindow(at);
        EXPECT_EQ(static_cast<int>(back.x), c.x);
        EXPECT_EQ(static_cast<int>(back.y), c.y);
    }
}

class RunStartTest : public EngineTest {};

// A seeded run's clock starts at the same moment of the day for the same seed and then moves on
// with the game's frames, not with the machine's clock.
TEST_F(RunStartTest, TheClockOfASeededRunFollowsTheFrames) {
    RunStart start = SeededRun(3725);
    EXPECT_EQ(SeededRun(3725).startSeconds, start.startSeconds);
    StartRun(start);
    DateTime first = DateTime::Now();
    EXPECT_EQ(first.Hour(), 1);
    EXPECT_EQ(first.Minute(), 2);
    EXPECT_EQ(first.Second(), 5);
    int drawn = Random::Range(0, 1 << 30);
    run.RunFor(2);
    EXPECT_NEAR((DateTime::Now() - first).TotalSeconds(), 2, 1e-3);
    StartRun(start);
    EXPECT_EQ(Random::Range(0, 1 << 30), drawn);
}

}  // namespace
