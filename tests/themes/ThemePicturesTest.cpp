/*
 * Checks that each tile theme offers twenty drawn, distinct pictures and that each background is
 * built under its own name.
 */
#include <set>

#include "EngineFixture.h"
#include "themes/ThemePictures.h"

namespace {

using ThemePicturesTest = EngineTest;

TEST_F(ThemePicturesTest, EveryTileThemeHasTwentyDifferentPictures) {
    for (const std::string& theme : ThemePictures::TileThemes()) {
        auto set = ThemePictures::TileSet(theme);
        ASSERT_EQ(set.size(), 20u) << theme;
        for (auto& s : set) EXPECT_GT(s->width(), 0) << theme;
        const auto& symbols = ThemePictures::Symbols(theme);
        // A symbol used twice would collapse in the set and leave fewer than 20.
        EXPECT_EQ(std::set<std::string>(symbols.begin(), symbols.end()).size(), 20u) << theme;
    }
    EXPECT_EQ(ThemePictures::Symbols("NoSuchTheme"), ThemePictures::Symbols("Default"));
}

TEST_F(ThemePicturesTest, EveryBackgroundIsBuiltUnderItsName) {
    GameObject* parent = GameObject::Create("themeSkinParent");
    for (const std::string& theme : ThemePictures::BackgroundThemes())
        EXPECT_EQ(ThemePictures::BuildBackground(theme, parent)->name, theme);
    // The ten backgrounds are children of the one parent; building a theme does not replace the
    // one before.
    EXPECT_EQ(parent->childCount(), 10);
}

}  // namespace
