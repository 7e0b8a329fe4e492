#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "home/StageList.h"
#include "app/Scene.h"
#include "platform/engine/Text.h"
#include "platform/sdl/SdlText.h"
#include "play_ui/TutorialPageTab.h"
#include "screens/ItemCounter.h"
#include "screens/LocalizationAssistant.h"
#include "screens/UIAssistant.h"

namespace {

// The scene with the distribution's fonts, so that every text is measured as the window draws it.
class TextFitTest : public EngineTest {
protected:
    void SetUp() override {
        std::string error;
        FontFiles fonts = FontFiles::Find(error);
        if (!error.empty() || TTF_Init() != 0) GTEST_SKIP() << "no fonts to measure the texts with: " << error;
        TextRenderer::Install(std::make_shared<SdlTextRenderer>(fonts));
        BuildScene();
        run.RunFrames(2);
    }
    void TearDown() override {
        TextRenderer::Install(nullptr);
        if (TTF_WasInit()) TTF_Quit();
    }
    bool Idle() { return run.RunUntil([] { return CPanel::uiAnimation == 0; }, 5); }

    static std::string PathOf(GameObject* o) {
        std::string path = o->name;
        for (GameObject* up = o->parent(); up && up->parent(); up = up->parent()) path = up->name + "/" + path;
        return path;
    }
};

// Every page opened in every language, and every text of the interface laid out as it shows
// there (the texts a page fills in when it opens too): a best-fit text may shrink, but none may run
// out of its box.
TEST_F(TextFitTest, EveryTextOfEveryPageFitsItsBoxInEveryLanguage) {
    const std::set<std::string> screens{"TitleUI", "MainUI",   "LevelList",    "Loading",
                                        "Field",   "Tutorial", "BurnLastMoves"};
    std::vector<std::string> names;
    for (const UIAssistant::Page& page : TestScene().pages->pages) names.push_back(page.name);
    ASSERT_GT(names.size(), 20u);
    std::set<std::string> overflows;
    auto check = [&](SystemLanguage language, bool hiddenToo) {
        for (Text* text : TestScene().pages->gameObject->GetComponentsInChildren<Text>(hiddenToo)) {
            RectTransform* rt = text->rectTransform();
            if (!rt || text->text.empty()) continue;
            float turn = 0;
            Rect box = rt->CanvasRectTurned(turn);
            Vector2 scale = rt->CanvasScale();
            // Boxes sized only while drawn (the previews' motifs) are measured where they are drawn.
            if (scale.x <= 0.01f || scale.y <= 0.01f || box.width < 1 || box.height < 1) continue;
            Text::Layout layout = text->Arrange(box.width / scale.x, box.height / scale.y);
            if (!layout.fits)
                overflows.insert(LanguageName(language) + " " + PathOf(text->gameObject) + " (" +
                                 std::to_string(static_cast<int>(box.width / scale.x)) + "x" +
                                 std::to_string(static_cast<int>(box.height / scale.y)) + "): " + text->text);
        }
    };
    for (SystemLanguage language : LocalizationAssistant::main->languages) {
        LocalizationAssistant::main->LearnLanguage(language);
        ItemCounter::RefreshAll();
        for (const std::string& name : names) {
            TestScene().pages->ShowPage("MainUI");
            ASSERT_TRUE(Idle());
            if (screens.contains(name))
                TestScene().pages->ShowPage(name);
            else
                TestScene().pages->StackPage(name, true);
            ASSERT_TRUE(Idle()) << name;
            check(language, false);
        }
        // The outer tutorial's hints, each shown over the map as it shows over a popup.
        TestScene().pages->ShowPage("MainUI");
        ASSERT_TRUE(Idle());
        GameObject* hints = TestScene().pages->FindPanel("Tutorial_Outer")->gameObject->Find("Window/Hints");
        for (auto& hint : hints->children()) {
            TutorialPageOuterTab::currentTutorial = hint->name;
            TestScene().pages->SetPanelVisible("Tutorial_Outer", true, false);
            ASSERT_TRUE(Idle()) << hint->name;
            check(language, false);
            TestScene().pages->SetPanelVisible("Tutorial_Outer", false, false);
            ASSERT_TRUE(Idle()) << hint->name;
        }
        check(language, true);
    }
    std::string report;
    for (const std::string& o : overflows) report += "\n  " + o;
    EXPECT_TRUE(overflows.empty()) << overflows.size() << " texts overflow:" << report;
}

// The map shows a chapter's name on its gate only while the chapter is in view: every chapter's
// name and number, in every language, laid out on a gate.
TEST_F(TextFitTest, EveryChaptersNameFitsItsGateInEveryLanguage) {
    TestScene().pages->ShowPage("MainUI");
    ASSERT_TRUE(Idle());
    Stage* gate = nullptr;
    for (Stage* row : TestScene().pages->gameObject->GetComponentsInChildren<Stage>())
        if (row->gate->activeSelf()) gate = row;
    ASSERT_TRUE(gate);
    std::set<std::string> overflows;
    for (SystemLanguage language : LocalizationAssistant::main->languages) {
        LocalizationAssistant::main->LearnLanguage(language);
        for (int chapter = 1; chapter <= Stage::namedChapters; ++chapter) {
            const std::pair<Text*, std::string> lines[] = {
                {gate->chapterName, LocalizationAssistant::Phrase(Stage::NameKey(chapter))},
                {gate->chapterNumber, LocalizationAssistant::Phrase("map_chapter", {std::to_string(chapter)})}};
            for (auto [text, words] : lines) {
                EXPECT_NE(words, Stage::NameKey(chapter)) << LanguageName(language) << ": no name";
                text->text = words;
                const Rect box = text->rectTransform()->rect();
                if (!text->Arrange(box.width, box.height).fits) overflows.insert(LanguageName(language) + ": " + words);
            }
        }
    }
    std::string report;
    for (const std::string& o : overflows) report += "\n  " + o;
    EXPECT_TRUE(overflows.empty()) << overflows.size() << " names overflow:" << report;
}

}  // namespace
