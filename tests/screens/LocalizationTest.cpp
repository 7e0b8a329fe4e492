#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "SceneFixture.h"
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
        {"zh_CN.UTF-8", "zh"}, {"zh_SG", "zh"},       {"zh_TW.UTF-8", "zh-Hant"}, {"zh_HK", "zh-Hant"},
        {"pt_BR.UTF-8", "pt"}, {"ja_JP.UTF-8", "ja"},
    };
    for (auto [locale, code] : cases) EXPECT_EQ(LanguageCodeOfLocale(locale), code) << locale;
    EXPECT_EQ(LanguageOfCode("ko"), L::Korean);
    EXPECT_EQ(LanguageOfCode("xx"), L::Unknown);
    EXPECT_EQ(LanguageOfCode("zh"), L::ChineseSimplified);
    EXPECT_EQ(LanguageOfCode("zh-Hant"), L::ChineseTraditional);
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
        // The languages offered by default, each picked by its locale on a first start.
        {nullptr, "ja", LocalizationAssistant::Options{}.languages, true, L::Japanese},
        {nullptr, "zh", LocalizationAssistant::Options{}.languages, true, L::ChineseSimplified},
        {nullptr, "zh-Hant", LocalizationAssistant::Options{}.languages, true, L::English},
        {nullptr, "es", LocalizationAssistant::Options{}.languages, true, L::Spanish},
        {nullptr, "pt", LocalizationAssistant::Options{}.languages, true, L::Portuguese},
        {nullptr, "de", LocalizationAssistant::Options{}.languages, true, L::German},
        {nullptr, "fr", LocalizationAssistant::Options{}.languages, true, L::French},
        {nullptr, "it", LocalizationAssistant::Options{}.languages, true, L::English},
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

// The language's font is asked first; the others still write the names of their languages.
TEST_F(LocalizationTest, TheLanguagesFontIsTheFirstFallbackAndTheOthersFollow) {
    Application::systemLanguage = "ja";
    auto* assistant = Make({.language_assets = {{"NanumGothic Korean", "/k.ttf", "/kb.ttf"},
                                                {"Noto Sans CJK SC ChineseSimplified", "/c.ttc#2", "/cb.ttc#2"},
                                                {"Noto Sans CJK JP Japanese", "/j.ttc#0", "/jb.ttc#0"}}});
    auto order = [] {
        std::vector<std::string> files;
        for (const FontAsset& f : TextRenderer::fallbackFonts()) files.push_back(f.regular);
        return files;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"/j.ttc#0", "/k.ttf", "/c.ttc#2"}));
    assistant->LearnLanguage(L::ChineseSimplified);
    EXPECT_EQ(order(), (std::vector<std::string>{"/c.ttc#2", "/k.ttf", "/j.ttc#0"}));
    assistant->LearnLanguage(L::English);
    EXPECT_EQ(order(), (std::vector<std::string>{"/k.ttf", "/c.ttc#2", "/j.ttc#0"}));
}

TEST_F(LocalizationTest, FormatFillsEveryNumberedPlaceholder) {
    EXPECT_EQ(LocalizationAssistant::Format("{0} of {1}, {0}!", {"3", "7"}), "3 of 7, 3!");
    EXPECT_EQ(LocalizationAssistant::Format("{1}{0}", {"{1}", "x"}), "x{1}");  // values are not read again
    EXPECT_EQ(LocalizationAssistant::Format("Level {0}", {}), "Level {0}");
}

// The placeholders of a phrase ("{0}") and its line breaks, in order of appearance.
std::string Markers(const std::string& phrase) {
    std::string markers;
    for (size_t at = 0; at < phrase.size(); ++at)
        if (phrase[at] == '\n')
            markers += '|';
        else if (phrase[at] == '{' && at + 2 < phrase.size() && phrase[at + 2] == '}')
            markers += phrase.substr(at, 3);
    return markers;
}

// The shipped tables against the scene: every table holds the keys of the English one, with the
// same placeholders and line breaks, and every phrase a label asks for is in every language.
TEST_F(LocalizationTest, EveryLabelOfTheSceneHasItsPhraseInEveryLanguage) {
    auto english = LocalizationAssistant::Load(L::English);
    ASSERT_FALSE(english.empty());
    std::set<std::string> englishKeys;
    for (auto& [key, text] : english) englishKeys.insert(key);
    std::map<L, std::map<std::string, std::string>> tables;
    for (L language : LocalizationAssistant::Options{}.languages) {
        SCOPED_TRACE(LanguageName(language));
        auto table = tables[language] = LocalizationAssistant::Load(language);
        std::set<std::string> keys;
        for (auto& [key, text] : table) {
            keys.insert(key);
            if (!english.contains(key)) continue;
            EXPECT_FALSE(text.empty()) << key;
            // Placeholders may move in a sentence, not change.
            std::string mine = Markers(text), theirs = Markers(english[key]);
            std::sort(mine.begin(), mine.end());
            std::sort(theirs.begin(), theirs.end());
            EXPECT_EQ(mine, theirs) << key << ": " << text;
        }
        EXPECT_EQ(keys, englishKeys);
    }
    BuildScene();
    for (GameObject* root : {GameObject::FindInScene("UI"), GameObject::FindInScene("Game")}) {
        ASSERT_NE(root, nullptr);
        for (LocalizedText* label : root->GetComponentsInChildren<LocalizedText>(true))
            for (auto& [language, table] : tables)
                EXPECT_TRUE(table.contains(label->key)) << LanguageName(language) << ": " << label->key;
    }
}

TEST_F(LocalizationTest, TheSettingsPageSwitchesEveryTextToKoreanAndBack) {
    Application::systemLanguage = "en";
    BuildScene();
    SessionAssistant::main->TestMode = true;
    run.RunFrames(2);
    TestScene().pages->ShowPage("MainUI");
    run.RunFor(0.5f);
    NestedScrollManager::main->TabClick(4);
    run.RunFor(1.5f);
    GameObject* page = TestScene().pages->gameObject->Find("MainUI/Strip/Content/Settings/Content");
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
    TestScene().pages->ShowPage("TitleUI");
    run.RunFor(1);
    GameObject* menu = TestScene().pages->gameObject->Find("TitleUI/Language");
    ASSERT_NE(menu, nullptr);
    auto tap = [&](GameObject* o) {
        EventSystem::Tap(o->GetComponent<RectTransform>()->CanvasRect().center());
        run.RunFrames(2);
    };
    EXPECT_EQ(menu->Find("Caption")->GetComponent<Text>()->text, "English");
    tap(menu);
    GameObject* korean = menu->Find("Dropdown List/Item 한국어");
    ASSERT_NE(korean, nullptr);
    tap(korean);
    EXPECT_EQ(LocalizationAssistant::main->current_language, L::Korean);
    EXPECT_EQ(menu->Find("Caption")->GetComponent<Text>()->text, "한국어");  // named in its own words
    EXPECT_EQ(TestScene().pages->gameObject->Find("TitleUI/Play/Label")->GetComponent<Text>()->text,
              "플레이");
}
}  // namespace
