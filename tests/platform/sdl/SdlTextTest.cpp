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

}  // namespace
