/*
 * Generates episodes from a seed and checks the finished levels rather than the steps that made
 * them. EpisodeText turns the levels into text, which is compared between seeds or passed through
 * ValidateEpisode, so the checks on tutorials, win rate and time run on what was read back. The
 * symmetry test looks at the generated levels directly.
 */
#include "tools/levels/Generator.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/levels/Validator.h"

namespace {

GeneratorOptions OneEpisode(uint64_t seed) {
    GeneratorOptions options;
    options.episodes = 1;
    options.seed = seed;
    options.plays = 60;
    return options;
}

TEST(GeneratorTest, TheSameSeedGivesTheSameEpisode) {
    auto first = GenerateLevels(OneEpisode(11));
    auto second = GenerateLevels(OneEpisode(11));
    auto other = GenerateLevels(OneEpisode(12));
    EXPECT_EQ(EpisodeText(1, 1, first), EpisodeText(1, 1, second));
    EXPECT_NE(EpisodeText(1, 1, first), EpisodeText(1, 1, other));
}

TEST(GeneratorTest, GeneratedLevelsKeepTheRulesAndTeachWhereTheyShould) {
    auto levels = GenerateLevels(OneEpisode(5));
    std::vector<Finding> findings;
    auto episode = ValidateEpisode(EpisodeText(1, 1, levels), 1, 1, findings);
    for (const auto& finding : findings) ADD_FAILURE() << FindingText(finding);
    ASSERT_EQ(episode.levels.size(), 20u);

    std::set<std::pair<int, TutorialType>> tutorials;
    for (const auto& level : episode.levels) {
        if (level.tutorial != TutorialType::NONE) tutorials.insert({level.number, level.tutorial});
        if (level.number <= 10) {
            // With 60 plays, a rate of 0.95 means at least 57 wins.
            EXPECT_GE(MeasureWinRate(level, 60).Rate(), 0.95) << "level " << level.number;
        }
        // The time limit must leave kSecondsPerTap for each tile; the cast drops a fraction of a
        // second.
        EXPECT_GE(level.limittime, static_cast<int>(FieldTiles(level).size() * kSecondsPerTap))
            << level.number;
    }
    // Comparing the whole set also catches a tutorial on a level that should have none.
    EXPECT_EQ(tutorials, (std::set<std::pair<int, TutorialType>>{{1, TutorialType::MATCH_BASIC},
                                                                 {3, TutorialType::BOOSTER_REDO},
                                                                 {5, TutorialType::BOOSTER_HINT},
                                                                 {7, TutorialType::BOOSTER_SHUFFLE}}));
    // Level 1 is the fixed lesson: every colour placed, so the tutorial hand can point at threes.
    for (const auto& tile : episode.levels[0].slots) EXPECT_NE(tile.color_id, 0);
}

TEST(GeneratorTest, LayoutsAreMirrorSymmetric) {
    for (const auto& generated : GenerateLevels(OneEpisode(3))) {
        const auto& level = generated.level;
        std::set<std::tuple<int, int, int>> places;
        for (const auto& tile : level.slots) places.insert({tile.place.floor, tile.place.x, tile.place.y});
        for (const auto& tile : level.slots) {
            // Odd floors sit half a tile to the right, so their mirror column is one less: with
            // width 9, x 0 pairs with 8 on an even floor and with 7 on an odd one. A tile at x 4
            // on an even floor is its own mirror.
            int mirror = (tile.place.floor % 2 == 0 ? level.width - 1 : level.width - 2) - tile.place.x;
            EXPECT_TRUE(places.contains({tile.place.floor, mirror, tile.place.y}))
                << "level " << level.number << " " << generated.design << " tile " << PlaceText(tile.place);
        }
    }
}

}  // namespace
