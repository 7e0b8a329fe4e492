#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "board/LevelProfile.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "play_ui/DinaLabel.h"
#include "profile/ProfileAssistant.h"
#include "screens/ItemCounter.h"
#include "screens/LocalizationAssistant.h"

namespace {

class DinaLabelTest : public EngineTest {
protected:
    GameContext game;  // no player
    // A label on an object of its own; shown at once, so it has filled its placeholders.
    DinaLabel* Make(std::function<void(DinaLabel&)> setUp) {
        GameObject* o = GameObject::Create("Label");
        o->SetActive(false);
        o->AddComponent<Text>();
        auto* label = o->AddComponent<DinaLabel>(game);
        setUp(*label);
        o->SetActive(true);
        return label;
    }
    static std::string Shown(DinaLabel* label) { return label->GetComponent<Text>()->text; }
};

TEST_F(DinaLabelTest, MasksFillTheirPlaceholdersFromTheWords) {
    LevelProfile::main = std::make_shared<LevelProfile>();
    LevelProfile::main->level = 7;
    GameObject::Create("LocalizationAssistant")->AddComponent<LocalizationAssistant>();
    struct Case {
        const char* text;
        std::vector<DinaLabel::Mask> masks;
        const char* shown;
    };
    const Case cases[] = {
        {"Level {n}!", {{"n", "CurrentLevel"}}, "Level 7!"},
        {"{n} and {n}", {{"n", "CurrentLevel"}}, "7 and 7"},
        // The first mask consumes the placeholder; the second finds nothing to replace.
        {"[{n}]", {{"n", "CurrentLevel"}, {"n", "Version"}}, "[7]"},
        // A word nobody registered leaves its placeholder for all to see.
        {"Pick {b}", {{"b", "BoosterSelectedName"}}, "Pick {b}"},
        {"{t}", {{"t", "CurrentLevelText"}}, "Level 7"},
        {"{v}", {{"v", "Version"}}, "Version 1.0.0"},
        {"{f}", {{"f", "FreeCoins"}}, "Free coins"},
        {"no placeholder", {{"n", "CurrentLevel"}}, "no placeholder"},
    };
    for (const Case& c : cases) {
        DinaLabel* label = Make([&](DinaLabel& l) {
            l.text = c.text;
            l.masks = c.masks;
        });
        EXPECT_EQ(Shown(label), c.shown) << c.text;
    }
    LevelProfile::main = nullptr;
    EXPECT_EQ(DinaLabel::words["CurrentLevelText"](nullptr), "");  // no level loaded
}

TEST_F(DinaLabelTest, ALocalizedLabelShowsItsPhraseAndFollowsTheLanguage) {
    auto* assistant = GameObject::Create("LocalizationAssistant")->AddComponent<LocalizationAssistant>();
    DinaLabel* label = Make([](DinaLabel& l) {
        l.localized = true;
        l.key = "levelN";
        l.masks = {{"0", "AllStars"}};
    });
    EXPECT_EQ(Shown(label), "Level 0");
    assistant->LearnLanguage(SystemLanguage::Korean);
    ItemCounter::RefreshAll();
    EXPECT_EQ(Shown(label), "레벨 0");
}

TEST_F(DinaLabelTest, CountdownsShowTheTotalHours) {
    auto clock = std::make_shared<ManualClock>(DateTime(2026, 3, 1, 10, 0, 0, DateTimeKind::Local));
    WallClock::Install(clock);
    const DateTime now = DateTime::Now();
    const std::pair<TimeSpan, const char*> cases[] = {
        {TimeSpan::FromSeconds(32.5 * 3600 - 0.5), "32:29:59"},
        {TimeSpan::FromHours(32.5), "32:30:00"},
        {TimeSpan::FromSeconds(59.9), "00:00:59"},
        {TimeSpan::FromHours(100), "100:00:00"},
        {TimeSpan{}, "00:00:00"},
        {TimeSpan::FromHours(-3), "00:00:00"},
    };
    for (auto [left, shown] : cases) EXPECT_EQ(DinaLabel::Countdown(now.Add(left)), shown) << shown;
    EXPECT_EQ(DinaLabel::Countdown(DateTime::MinValue()), "00:00:00");
}

TEST_F(DinaLabelTest, ACountdownTicksFiveTimesASecondOfRealTimeAlsoWhileTheGameIsStopped) {
    int asked = 0;
    DinaLabel::Initialize();
    DinaLabel::words["Tick"] = [&asked](const UserProfile*) { return std::to_string(++asked); };
    DinaLabel* label = Make([](DinaLabel& l) {
        l.text = "{t}";
        l.masks = {{"t", "Tick"}};
        l.update = true;
    });
    Time::timeScale = 0;
    run.RunFrames(1);
    const int before = asked;
    run.RunFor(1);
    EXPECT_NEAR(asked - before, 5, 1);
    EXPECT_EQ(Shown(label), std::to_string(asked));
    // While it ticks the engine wakes for it; a label that does not tick lets the game rest.
    EXPECT_LE(engine.SecondsUntilNextFrame(), 0.2);
    label->update = false;
    run.RunFrames(1);
    EXPECT_GT(engine.SecondsUntilNextFrame(), 1);
}

}  // namespace

namespace {
TEST_F(DinaLabelTest, EveryTargetNameIsInThePhraseTables) {
    auto english = LocalizationAssistant::Load(SystemLanguage::English);
    auto korean = LocalizationAssistant::Load(SystemLanguage::Korean);
    for (const std::string& key : DinaLabel::RequriedLocalizationKeys()) {
        EXPECT_TRUE(english.contains(key)) << key;
        EXPECT_TRUE(korean.contains(key)) << key;
    }
    EXPECT_EQ(DinaLabel::RequriedLocalizationKeys().front(), "targetmodename_None");
    EXPECT_EQ(DinaLabel::RequriedLocalizationKeys().size(), 17u);
}
}  // namespace
