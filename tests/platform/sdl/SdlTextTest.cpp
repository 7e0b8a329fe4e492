#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include "EngineFixture.h"
#include "platform/sdl/SdlText.h"
#include "screens/LocalizationAssistant.h"

namespace {

// The Korean table against the machine's fonts: every phrase is written without an empty box once
// the Korean font is the fallback. Skipped where the distribution's Korean font is not installed.
TEST(SdlText, EveryKoreanPhraseIsWrittenInTheKoreanFallbackFont) {
    std::string error;
    FontFiles files = FontFiles::Find(error);
    if (!error.empty()) GTEST_SKIP() << error;
    const std::vector<FontAsset>& fonts = files.languages;
    auto korean = std::ranges::find_if(fonts, [](const FontAsset& f) { return f.name.ends_with("Korean"); });
    if (korean == fonts.end()) GTEST_SKIP() << "no Korean font (fonts-nanum)";
    ASSERT_EQ(TTF_Init(), 0);
    {
        Engine engine;
        Resources::SetRoot(std::string(QUORLIN_SOURCE_DIR) + "/assets");
        SdlTextRenderer renderer(files);
        EXPECT_TRUE(renderer.Covers("Settings", FontStyle::Bold));
        EXPECT_FALSE(renderer.Covers("설정", FontStyle::Regular));  // DejaVu has no Hangul
        TextRenderer::SetFallbackFonts({*korean});
        for (auto& [key, phrase] : LocalizationAssistant::Load(SystemLanguage::Korean))
            for (FontStyle style : {FontStyle::Regular, FontStyle::Bold})
                EXPECT_TRUE(renderer.Covers(phrase, style)) << key << ": " << phrase;
        EXPECT_TRUE(renderer.Covers("Settings", FontStyle::Regular));
    }
    TTF_Quit();
}

// Lines are measured without being drawn, to the pixel of the picture drawn; and one font file
// writes every size: a line drawn after others at other sizes is the same picture as one drawn
// first by a renderer of its own.
TEST(SdlText, MeasuresAsItDrawsAtEverySize) {
    std::string error;
    FontFiles files = FontFiles::Find(error);
    if (!error.empty()) GTEST_SKIP() << error;
    ASSERT_EQ(TTF_Init(), 0);
    {
        Engine engine;
        SdlTextRenderer renderer(files);
        const std::vector<std::string> lines{
            "Level 12", "W",   "Clear the board · 9 tiles left", "🪙", "⭐ 3 🎁",
            "iiii",     "   ", "Übung macht den Meister"};
        for (FontStyle style : {FontStyle::Regular, FontStyle::Bold, FontStyle::Emoji})
            for (int size : {1, 13, 40, 97, 40})
                for (const std::string& line : lines) {
                    SCOPED_TRACE(line + " at " + std::to_string(size));
                    const int width = renderer.Width(line, size, style);
                    auto drawn = renderer.Render(line, size, style);
                    EXPECT_EQ(width, drawn->width);
                    SdlTextRenderer fresh(files);
                    auto alone = fresh.Render(line, size, style);
                    EXPECT_EQ(alone->width, drawn->width);
                    EXPECT_EQ(alone->height, drawn->height);
                    EXPECT_TRUE(alone->pixels == drawn->pixels);
                }
    }
    TTF_Quit();
}

}  // namespace
