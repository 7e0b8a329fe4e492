#include <gtest/gtest.h>

#include <set>

#include "EngineFixture.h"
#include "TempFolder.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Language.h"
#include "platform/engine/Text.h"
#include "profile/TarselPrefs.h"
#include "screens/LanguageToggle.h"
#include "screens/LocalizationAssistant.h"
#include "screens/LocalizedText.h"
#include "screens/NestedScrollManager.h"
#include "screens/UIAssistant.h"

namespace {

using L = SystemLanguage;

class LocalizationTest : public EngineTest {
protected:
    LocalizationAssistant* Make(LocalizationAssistant::Options options) {
        return GameObject::Create("LocalizationAssistant")
            ->AddComponent<LocalizationAssistant>(std::move(options));
    }
};

TEST(LanguageOfLocale, TakesTheLanguagePartOfThePosixLocale) {
    const std::pair<const char*, const char*> cases[] = {
        {"ko_KR.UTF-8", "ko"}, {"en_US.UTF-8", "en"}, {"de_DE@euro", "de"}, {"fr", "fr"},
        {"C", "en"},           {"C.UTF-8", "en"},     {"POSIX", "en"},      {"", "en"},
    };
    for (auto [locale, code] : cases) EXPECT_EQ(LanguageCodeOfLocale(locale), code) << locale;
    EXPECT_EQ(LanguageOfCode("ko"), L::Korean);
    EXPECT_EQ(LanguageOfCode("xx"), L::Unknown);
    EXPECT_EQ(ParseLanguage(LanguageName(L::Korean)), L::Korean);
    EXPECT_EQ(static_cast<int>(L::English), 10);
    EXPECT_EQ(static_cast<int>(L::Korean), 23);
}

TEST_F(LocalizationTest, TheStartChoosesStoredThenSystemThenEnglishThenTheFirstOffered) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* system;
        std::vector<L> offered;
        bool useSystem;
        L expected;
    };
    const Case cases[] = {
        {nullptr, "ko", {L::English, L::Korean}, true, L::Korean},
        {nullptr, "en", {L::English, L::Korean}, true, L::English},
        {nullptr, "fr", {L::English, L::Korean}, true, L::English},
        {nullptr, "fr", {L::Korean}, true, L::Korean},
        {nullptr, "ko", {L::English, L::Korean}, false, L::English},  // the default language
        // The player's own choice survives a restart, whatever the system says.
        {"Korean", "en", {L::English, L::Korean}, true, L::Korean},
        {"English", "ko", {L::English, L::Korean}, true, L::English},
        // A stored language that is not offered, or no language at all, is passed over.
        {"French", "ko", {L::English, L::Korean}, true, L::Korean},
        {"Klingon", "en", {L::English, L::Korean}, true, L::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "-") + " " + c.system);
        TarselPrefs::DeleteAll();
        if (c.stored) TarselPrefs::SetString("Language", c.stored);
        Application::systemLanguage = c.system;
        auto* assistant = Make({.languages = c.offered, .use_system_language_by_default = c.useSystem});
        EXPECT_EQ(assistant->current_language, c.expected);
        EXPECT_EQ(TarselPrefs::GetString("Language", ""), LanguageName(c.expected));
        GameObject::Destroy(assistant->gameObject);
        run.RunFrames(1);
    }
}

TEST_F(LocalizationTest, ABadPhraseIsSkippedAndAMissingKeyShowsItself) {
    TempFolder content;
    std::filesystem::create_directories(content / "Languages");
    content.Write("Languages/English.json", R"({"play":"Play","count":3,"list":["a"],"quit":"Quit"})");
    content.Write("Languages/Korean.json", "");
    Resources::SetRoot(content / "");
    EXPECT_EQ(LocalizationAssistant::Load(L::English),
              (std::map<std::string, std::string>{{"play", "Play"}, {"quit", "Quit"}}));
    EXPECT_TRUE(LocalizationAssistant::Load(L::Korean).empty());    // empty file
    EXPECT_TRUE(LocalizationAssistant::Load(L::Japanese).empty());  // no file
    content.Write("Languages/Korean.json", "[\"not\", \"an object\"");
    EXPECT_TRUE(LocalizationAssistant::Load(L::Korean).empty());

    auto* assistant = Make({});
    EXPECT_EQ((*assistant)["play"], "Play");
    EXPECT_EQ((*assistant)["count"], "count");
    EXPECT_EQ((*assistant)["count"], "count");
    EXPECT_EQ(LocalizationAssistant::Phrase("levelN", {"7"}), "levelN");
}

TEST_F(LocalizationTest, TheLanguagesFontIsTheOnlyFallbackAndNoneMatchingLeavesNone) {
    Application::systemLanguage = "ko";
    auto* assistant = Make({.language_assets = {{"NanumGothic Korean", "/k.ttf", "/kb.ttf"},
                                                {"Noto Sans JP Japanese", "/j.ttf", "/jb.ttf"}}});
    ASSERT_EQ(TextRenderer::fallbackFonts().size(), 1u);
    EXPECT_EQ(TextRenderer::fallbackFonts()[0].regular, "/k.ttf");
    assistant->LearnLanguage(L::English);
    EXPECT_TRUE(TextRenderer::fallbackFonts().empty());
}

TEST_F(LocalizationTest, FormatFillsEveryNumberedPlaceholder) {
    EXPECT_EQ(LocalizationAssistant::Format("{0} of {1}, {0}!", {"3", "7"}), "3 of 7, 3!");
    EXPECT_EQ(LocalizationAssistant::Format("{1}{0}", {"{1}", "x"}), "x{1}");  // values are not read again
    EXPECT_EQ(LocalizationAssistant::Format("Level {0}", {}), "Level {0}");
}

// The shipped tables against the scene: every phrase a label asks for is in both languages, and
// both tables hold the same keys.
TEST_F(LocalizationTest, EveryLabelOfTheSceneHasItsPhraseInEveryLanguage) {
    auto english = LocalizationAssistant::Load(L::English), korean = LocalizationAssistant::Load(L::Korean);
    ASSERT_FALSE(english.empty());
    std::set<std::string> englishKeys, koreanKeys;
    for (auto& [key, text] : english) englishKeys.insert(key);
    for (auto& [key, text] : korean) koreanKeys.insert(key);
    EXPECT_EQ(englishKeys, koreanKeys);
    BuildScene();
    for (GameObject* root : {GameObject::FindInScene("UI"), GameObject::FindInScene("Game")}) {
        ASSERT_NE(root, nullptr);
        for (LocalizedText* label : root->GetComponentsInChildren<LocalizedText>(true)) {
            EXPECT_TRUE(english.contains(label->key)) << label->key;
            EXPECT_TRUE(korean.contains(label->key)) << label->key;
        }
    }
}

TEST_F(LocalizationTest, TheSettingsPageSwitchesEveryTextToKoreanAndBack) {
    Application::systemLanguage = "en";
    BuildScene();
    SessionAssistant::main->TestMode = true;
    run.RunFrames(2);
    UIAssistant::main->ShowPage("MainUI");
    run.RunFor(0.5f);
    NestedScrollManager::main->TabClick(4);
    run.RunFor(1.5f);
    GameObject* page = UIAssistant::main->gameObject->Find("MainUI/Strip/Content/Settings/Content");
    ASSERT_NE(page, nullptr);
    auto title = [page] { return page->Find("Title")->GetComponent<Text>()->text; };
    auto press = [&](const char* language) {
        GameObject* choice = page->Find(std::string("Language/Languages/") + language);
        EventSystem::Tap(choice->GetComponent<RectTransform>()->CanvasRect().center());
        run.RunFrames(2);
        return choice;
    };
    EXPECT_EQ(title(), "Settings");
    GameObject* korean = press("Korean");
    EXPECT_EQ(LocalizationAssistant::main->current_language, L::Korean);
    EXPECT_EQ(title(), "설정");
    EXPECT_TRUE(korean->Find("checked")->activeSelf());
    EXPECT_EQ(TarselPrefs::GetString("Language", ""), "Korean");
    // Every label of the page follows: none still shows its English phrase.
    auto english = LocalizationAssistant::Load(L::English);
    for (LocalizedText* label : page->GetComponentsInChildren<LocalizedText>(true))
        EXPECT_EQ(label->GetComponent<Text>()->text, (*LocalizationAssistant::main)[label->key])
            << label->key;
    press("English");
    EXPECT_EQ(title(), "Settings");
    EXPECT_FALSE(korean->Find("checked")->activeSelf());
}

}  // namespace

namespace {
TEST_F(LocalizationTest, TheTitlesDropDownOffersTheLanguagesAndSwitches) {
    Application::systemLanguage = "en";
    BuildScene();
    SessionAssistant::main->TestMode = true;
    run.RunFrames(2);
    UIAssistant::main->ShowPage("TitleUI");
    run.RunFor(1);
    GameObject* menu = UIAssistant::main->gameObject->Find("TitleUI/Language");
    ASSERT_NE(menu, nullptr);
    auto tap = [&](GameObject* o) {
        EventSystem::Tap(o->GetComponent<RectTransform>()->CanvasRect().center());
        run.RunFrames(2);
    };
    EXPECT_EQ(menu->Find("Caption")->GetComponent<Text>()->text, "English");
    tap(menu);
    GameObject* korean = menu->Find("Dropdown List/Item Korean");
    ASSERT_NE(korean, nullptr);
    tap(korean);
    EXPECT_EQ(LocalizationAssistant::main->current_language, L::Korean);
    EXPECT_EQ(menu->Find("Caption")->GetComponent<Text>()->text, "한국어");  // named in its own words
    EXPECT_EQ(UIAssistant::main->gameObject->Find("TitleUI/Play/Label")->GetComponent<Text>()->text,
              "플레이");
}
}  // namespace
