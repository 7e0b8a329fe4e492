/*
 * Draws the tile pictures with real fonts and measures how alike they look, so that a theme with
 * two easily confused tiles fails. The fixture installs a text renderer over SDL_ttf, and the
 * first test compares the pictures within each set under several kinds of colour vision. The
 * second checks the measure itself on known pairs, since the first is worth no more than that
 * measure.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/sdl/SdlText.h"
#include "themes/PictureLikeness.h"
#include "themes/ThemePictures.h"

namespace {

using namespace PictureLikeness;

// The tile pictures as the window draws them, from the distribution's fonts.
class PictureSetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        FontFiles fonts = FontFiles::Find(error);
        // A font error skips the test before TTF_Init is tried, so a machine without the fonts
        // does not count as a failure.
        if (!error.empty() || TTF_Init() != 0)
            GTEST_SKIP() << "no fonts to draw the pictures with: " << error;
        TextRenderer::Install(std::make_shared<SdlTextRenderer>(fonts));
    }
    void TearDown() override {
        // TearDown also runs after a skip, hence the check before quitting. The renderer is
        // dropped first, while SDL_ttf is still up.
        TextRenderer::Install(nullptr);
        if (TTF_WasInit()) TTF_Quit();
    }

    static std::vector<Picture> Pictures(const std::string& theme) {
        std::vector<Picture> pictures;
        for (const SpritePtr& sprite : ThemePictures::TileSet(theme)) pictures.push_back(*sprite->picture);
        return pictures;
    }
};

TEST_F(PictureSetsTest, NoTwoPicturesOfASetAreMistakenAtAGlance) {
    for (const std::string& theme : ThemePictures::TileThemes()) {
        // A pair holds positions in the tile set, and the same positions are used to name the
        // symbols, so both lists must keep one order.
        const auto& symbols = ThemePictures::Symbols(theme);
        auto pairs = ClosestPairs(Pictures(theme));
        ASSERT_FALSE(pairs.empty()) << theme;
        std::printf("%-9s closest:", theme.c_str());
        for (size_t i = 0; i < 4 && i < pairs.size(); ++i)
            std::printf("  %s %s %.1f (%s)", symbols[static_cast<size_t>(pairs[i].first)].c_str(),
                        symbols[static_cast<size_t>(pairs[i].second)].c_str(), pairs[i].difference,
                        VisionName(pairs[i].vision).c_str());
        std::printf("\n");
        // ADD_FAILURE does not stop the test, so one run reports the close pairs of all themes.
        for (const Pair& pair : pairs)
            if (pair.difference < mistakenBelow)
                ADD_FAILURE() << theme << ": " << symbols[static_cast<size_t>(pair.first)] << " and "
                              << symbols[static_cast<size_t>(pair.second)] << " differ by only "
                              << pair.difference << " seen with " << VisionName(pair.vision) << " (at least "
                              << mistakenBelow << ")";
    }
}

TEST_F(PictureSetsTest, TheMeasureTellsAppleFromTomatoWorseThanAppleFromWhale) {
    TextRenderer& text = TextRenderer::current();
    Picture apple = *text.Render("🍎", 96, FontStyle::Emoji);
    Picture tomato = *text.Render("🍅", 96, FontStyle::Emoji);
    Picture whale = *text.Render("🐳", 96, FontStyle::Emoji);
    EXPECT_EQ(Difference(apple, apple, Vision::Normal), 0);
    EXPECT_LT(Difference(apple, tomato, Vision::Normal), Difference(apple, whale, Vision::Normal));
    // Red and green fall together for a protanope.
    Picture red(8, 8, Picture::Pack(Color::Hex(0xD03030))), green(8, 8, Picture::Pack(Color::Hex(0x30A030)));
    EXPECT_LT(Difference(red, green, Vision::Protanopia), Difference(red, green, Vision::Normal) / 2);
}

}  // namespace
