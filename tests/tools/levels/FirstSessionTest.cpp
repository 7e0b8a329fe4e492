/*
 * Checks FirstSessionFindings, which reports where the early levels stray from the planned ramp.
 * PlannedRamp builds an episode straight from RampFor that must give no findings; the other tests
 * spoil one level of it, add a later episode, or check the output of GenerateLevels instead. Level
 * lays out plain tiles of colour 0, since the ramp sets tile and floor counts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tools/levels/Checker.h"
#include "tools/levels/Generator.h"

namespace {

// A level of `tiles` tiles dealt in turn to `floors` floors, each floor filled row by row.
LevelRecord Level(int number, int tiles, int floors, TutorialType tutorial = TutorialType::NONE) {
    LevelRecord level;
    level.number = number;
    level.width = 9;
    level.height = 9;
    level.floors = floors;
    level.tutorial = tutorial;
    // With 2 floors, tile 21 goes to floor 1 at index 10 within that floor, which is x 1, y 1.
    for (int i = 0; i < tiles; ++i) level.slots.push_back({{i % floors, i / floors % 9, i / floors / 9}, 0});
    return level;
}

// The planned ramp itself, as an episode of levels 1 to 20.
EpisodeLevels PlannedRamp() {
    EpisodeLevels episode{1, {}};
    for (int n = 1; n <= kFirstSessionLevels; ++n) {
        RampStep step = RampFor(n);
        TutorialType tutorial = n == kRedoTutorialLevel ? TutorialType::BOOSTER_REDO : TutorialType::NONE;
        episode.levels.push_back(Level(n, step.tiles, step.floors, tutorial));
    }
    return episode;
}

TEST(FirstSessionTest, ThePlannedRampKeepsEveryRule) {
    EXPECT_TRUE(FirstSessionFindings({PlannedRamp()}).empty());
}

TEST(FirstSessionTest, EachBrokenStepIsNamed) {
    struct Case {
        const char* what;
        // Gets the levels by position, so level n sits at index n - 1.
        std::function<void(std::vector<LevelRecord>&)> breakIt;
        int level;
        const char* mentions;
    };
    const Case cases[] = {
        {"level 2 jumps to 42 tiles", [](auto& l) { l[1] = Level(2, 42, 1); }, 2, "at most 13"},
        {"two new floors at once", [](auto& l) { l[3] = Level(4, 21, 3); }, 4, "one new floor at a time"},
        {"a tutorial over a minute", [](auto& l) { l[6] = Level(7, 42, 2, TutorialType::BOOSTER_SHUFFLE); },
         7, "at most 60 s"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh ramp, so the breaks do not add up. Just the first finding
        // is compared, and further ones are allowed.
        EpisodeLevels episode = PlannedRamp();
        c.breakIt(episode.levels);
        auto findings = FirstSessionFindings({episode});
        ASSERT_FALSE(findings.empty()) << c.what;
        EXPECT_EQ(findings.front().level, c.level) << c.what;
        EXPECT_EQ(findings.front().rule, "first session") << c.what;
        EXPECT_NE(findings.front().message.find(c.mentions), std::string::npos)
            << c.what << ": " << findings.front().message;
    }
}

TEST(FirstSessionTest, LevelsAfterTheFirstSessionMayGrowFreely) {
    EpisodeLevels episode = PlannedRamp();
    // Episode 2 goes on at level 21, past the planned ramp, so the jump from 30 tiles on one floor
    // to 120 on seven is accepted.
    EpisodeLevels next{2, {Level(21, 30, 1), Level(22, 120, 7)}};
    EXPECT_TRUE(FirstSessionFindings({episode, next}).empty());
}

TEST(FirstSessionTest, GeneratedLevelsFollowTheRamp) {
    auto levels = GenerateLevels({.episodes = 1, .seed = 3, .plays = 10, .progress = {}});
    EpisodeLevels episode{1, {}};
    for (const auto& generated : levels) episode.levels.push_back(generated.level);
    for (const Finding& finding : FirstSessionFindings({episode})) ADD_FAILURE() << FindingText(finding);
    // The ramp's tile count is an upper limit, so a generated level may have fewer.
    for (const auto& generated : levels)
        EXPECT_LE(generated.level.slots.size(), static_cast<size_t>(RampFor(generated.level.number).tiles))
            << "level " << generated.level.number;
}

}  // namespace
