/*
 * Plays the built game through its settings links, sharing, rating and weekly reward prompts, and
 * checks the page shown, the address opened, the clipboard and the reported button events. SetUp
 * puts a hand-set clock, a recording clipboard and a made-up screen picture in place of the real
 * ones. Open then builds the scene on the map, and OpenSettings goes on to the settings tab, where
 * TapLink scrolls and taps. Settings must be changed before Open, which hands them to the scene. A
 * test that opens the game more than once destroys the "Game" and "UI" objects and runs a frame in
 * between.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "TempFolder.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Text.h"
#include "platform/services/PictureFiles.h"
#include "profile/AchievementManager.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "profile/UserProfileUtils.h"
#include "screens/LocalizationAssistant.h"
#include "screens/NestedScrollManager.h"
#include "screens/UIAssistant.h"
#include "services/Consent.h"
#include "services/ServiceAssistant.h"
#include "utils/ProjectParameters.h"

namespace {

// The clock stands at this moment until a test moves it, however many frames run, so dates such as
// "now plus 7 days" can be compared exactly.
const DateTime start(2026, 5, 4, 10, 0, 0, DateTimeKind::Local);

// The whole game with its start-up left out, on the map at a level the player has reached, the
// wall clock in the test's hand and the desktop's clipboard and screen played by the test.
class LinksTest : public EngineTest {
protected:
    // Shared with WallClock, so setting the time here changes what DateTime::Now() gives to the
    // game.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(start);
    // Declared before settings, whose initialiser reads pictures.path: members are initialised in
    // order of declaration.
    TempFolder pictures;
    // Each text the game copies, in order. It stays empty when a test puts another clipboard
    // function in place.
    std::vector<std::string> clipboard;
    Settings settings{.storeUrl = "https://store.test/quorlin",
                      .siteUrl = "https://site.test/",
                      .shareUrl = "https://get.test/quorlin",
                      .developerUrl = "https://dev.test/games",
                      .picturesFolder = pictures.path};

    void SetUp() override {
        WallClock::Install(clock);
        Consent::FixForRun(true);
        // Events left by an earlier test would satisfy the searches in ButtonEvents, so the log
        // starts out absent. Removing a missing folder is no error.
        std::filesystem::remove_all(Application::persistentDataPath() / "analytics");
        Application::setClipboardText = [this](const std::string& text) {
            clipboard.push_back(text);
            return true;
        };
        // A 6 by 4 picture of one colour, small enough for the share test to find its size and a
        // pixel again in the saved file.
        Application::readScreen = [] { return std::optional<Picture>(Picture(6, 4, 0xFF3366CCu)); };
    }
    // Builds the scene and brings it to the map. The default level 5 lies below the rating
    // prompt's limit of 10; tests of that prompt pass 11.
    void Open(int level = 5) {
        BuildScene(settings);
        // Set before the first frames run, so that the start-up does not move the pages while the
        // test does.
        SessionAssistant::main->TestMode = true;
        run.RunFrames(2);
        TestScene().profile->local_profile.current_level = level;
        TestScene().pages->ShowPage("MainUI");
        run.RunFor(0.5f);
    }
    void OpenSettings() {
        Open();
        NestedScrollManager::main->TabClick(4);
        // Taps go to a point on the canvas, so the strip has to come to rest before a button's
        // place is read.
        run.RunFor(1.5f);
    }
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    // Taps the centre of the object's rectangle and runs two frames for the game to react. A
    // missing path ends only this helper: ASSERT returns from the function it stands in, and the
    // calling test goes on.
    void Tap(const std::string& path) {
        GameObject* target = TestScene().pages->gameObject->Find(path);
        ASSERT_NE(target, nullptr) << path;
        EventSystem::Tap(target->GetComponent<RectTransform>()->CanvasRect().center());
        run.RunFrames(2);
    }
    // The links lie below the languages: the page is scrolled to its end first, as a player would.
    void TapLink(const std::string& name) {
        GameObject* page = TestScene().pages->gameObject->Find("MainUI/Strip/Content/Settings");
        ASSERT_NE(page, nullptr);
        // The step is far larger than the way to go, so the page ends at its limit wherever it
        // stood before.
        EventSystem::Scroll(page->GetComponent<RectTransform>()->CanvasRect().center(), -100);
        run.RunFrames(1);
        Tap("MainUI/Strip/Content/Settings/Content/Links/" + name + "/Button");
    }
    // The button events reported so far, as "button:page:action".
    static std::string ButtonEvents() {
        // Reads the whole log afresh at each call, and gives an empty string while no file exists.
        // Events add up over the test, so a match means the button was reported at some time since
        // SetUp.
        std::ifstream in(Application::persistentDataPath() / "analytics" / "design.jsonl");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Looked up at each call, because tests that rebuild the scene get a new assistant.
    static ServiceAssistant& services() { return *ServiceAssistant::main; }
    // A line of the page "Shared".
    static std::string Message(const std::string& line) {
        return TestScene().pages->gameObject->Find("Shared/Window/" + line)->GetComponent<Text>()->text;
    }
};

TEST_F(LinksTest, EachLinkOfTheSettingsPageOpensItsAddressAndReportsItsButton) {
    struct Case {
        const char* button;
        const char* language;
        const char* address;
        const char* event;
        const char* then = nullptr;  // a button of the popup the link opens
    };
    // The two Korean policy rows expect pages of their own: "Terms" gives terms.html for "en" and
    // terms_kr.html for "ko". The other links have one address, as "MoreGames" shows with "ko".
    const Case cases[] = {
        {"Rate", "en", "https://store.test/quorlin", "button:mainui:rateit"},
        {"Community", "en", "https://site.test/dunmoor", "button:visitfanpage:visitfanpage",
         "VisitFanpage/Window/Visit"},
        {"Help", "en", "https://site.test/servicedesk", "button:mainui:helpdesk"},
        {"Privacy", "en", "https://site.test/policy/privacy.html", "button:mainui:privacy"},
        {"Privacy", "ko", "https://site.test/policy/privacy_kr.html", "button:mainui:privacy"},
        {"Terms", "en", "https://site.test/policy/terms.html", "button:mainui:terms"},
        {"Terms", "ko", "https://site.test/policy/terms_kr.html", "button:mainui:terms"},
        {"MoreGames", "ko", "https://dev.test/games", "button:mainui:developerpage"},
    };
    OpenSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.language);
        // Changed while the scene stays up, so the address has to be chosen when the link is
        // tapped and not when the page is built.
        Application::systemLanguage = c.language;
        // Without this, a link that opens nothing could pass on the address left by the row
        // before.
        Application::lastOpenedURL.clear();
        TapLink(c.button);
        if (c.then) {
            run.RunFor(1);
            Tap(c.then);
            run.RunFor(1);
            // Opening the address from the popup must also close the popup.
            EXPECT_EQ(Page(), "MainUI");
        }
        EXPECT_EQ(Application::lastOpenedURL, c.address);
        EXPECT_NE(ButtonEvents().find(c.event), std::string::npos);
    }
}

// A link no browser opens says so and puts its address on the clipboard, or asks the player to type
// it when the clipboard cannot take it; a prompt the link closes goes first.
TEST_F(LinksTest, ALinkNoBrowserOpensSaysSoWithItsAddress) {
    struct Case {
        const char* button;
        const char* then;  // a button of the popup the link opens
        bool clipboardWorks;
        const char* address;
        const char* message;
    };
    const Case cases[] = {
        {"Help", nullptr, true, "https://site.test/servicedesk", "link_not_opened_copied"},
        {"Community", "VisitFanpage/Window/Visit", true, "https://site.test/dunmoor", "link_not_opened_copied"},
        {"Terms", nullptr, false, "https://site.test/policy/terms.html", "link_not_opened_type_it"},
    };
    OpenSettings();
    Application::openUrlsForReal = true;
    // Stands for a desktop where no browser answers: the real path is taken, but the attempt
    // reports failure and nothing is started.
    Application::openUrlWith = [](const std::string&) { return false; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        clipboard.clear();
        // The failing function is not put back within the loop, so a row with a clipboard that
        // fails has to come last.
        if (!c.clipboardWorks) Application::setClipboardText = [](const std::string&) { return false; };
        TapLink(c.button);
        if (c.then) {
            run.RunFor(1);
            Tap(c.then);
        }
        run.RunFor(1);
        ASSERT_EQ(Page(), "LinkNotOpened");
        auto line = [](const char* name) {
            return TestScene().pages->gameObject->Find(std::string("LinkNotOpened/Window/") + name)
                ->GetComponent<Text>()
                ->text;
        };
        EXPECT_EQ(line("Message"), LocalizationAssistant::Phrase(c.message));
        EXPECT_EQ(line("Address"), c.address);
        // The failing function records nothing, so its row expects an empty list; the other rows
        // expect the address exactly once.
        EXPECT_EQ(clipboard, c.clipboardWorks ? std::vector<std::string>{c.address} : std::vector<std::string>{});
        Tap("LinkNotOpened/Window/Ok");
        run.RunFor(1);
        EXPECT_EQ(Page(), "MainUI");
    }
    // A static flag that would outlive this test and let later ones open real addresses.
    Application::openUrlsForReal = false;
}

// "Later" or "No, thanks" on the social page's prompt hold the rating prompt back too.
TEST_F(LinksTest, TheSocialPagesOtherAnswersShareTheRatingPromptsTime) {
    for (const char* answer : {"Later", "NoThanks"}) {
        SCOPED_TRACE(answer);
        Open(11);
        // The rating prompt is due since yesterday and the level is past its limit, so only the
        // answer given below can hold it back.
        TestScene().profile->local_profile.rateit_time = DateTime::Now().AddDays(-1);
        NestedScrollManager::main->TabClick(4);
        run.RunFor(1.5f);
        TapLink("Community");
        run.RunFor(1);
        ASSERT_EQ(Page(), "VisitFanpage");
        Application::lastOpenedURL.clear();
        Tap(std::string("VisitFanpage/Window/") + answer);
        run.RunFor(1);
        EXPECT_EQ(Page(), "MainUI");
        EXPECT_EQ(Application::lastOpenedURL, "");
        EXPECT_TRUE(services().visit_fanpage_showed);
        // The clock has not moved, so the time is exact: an answer at 10:00 on 4 May puts the
        // rating prompt off to 10:00 on 11 May.
        EXPECT_EQ(TestScene().profile->local_profile.rateit_time, DateTime::Now().AddDays(7));
        EXPECT_FALSE(services().ShowRateIt());
        // Both roots have to go before the next Open builds them again, or the lookups by name
        // could meet the old scene.
        GameObject::Destroy(GameObject::FindInScene("Game"));
        GameObject::Destroy(GameObject::FindInScene("UI"));
        run.RunFrames(1);
    }
    EXPECT_NE(ButtonEvents().find("button:visitfanpage:visitfanpagelater"), std::string::npos);
    EXPECT_NE(ButtonEvents().find("button:visitfanpage:visitfanpagenothanks"), std::string::npos);
}

TEST_F(LinksTest, RankingsAreOnlyReportedAndSaySo) {
    OpenSettings();
    TapLink("Leaderboard");
    run.RunFor(1);
    // The rankings open a page inside the game, which is why the opened address stays empty.
    EXPECT_EQ(Page(), "Leaderboard");
    EXPECT_EQ(Application::lastOpenedURL, "");
    EXPECT_NE(ButtonEvents().find("button:mainui:leaderboard"), std::string::npos);
}

TEST_F(LinksTest, WithoutAStorePageRatingOpensNothingAndStillCountsAsAnswered) {
    // Has to come before Open, since the scene is built from the settings as they are then.
    settings.storeUrl.clear();
    Open(11);
    services().RateIt();
    EXPECT_EQ(Application::lastOpenedURL, "");
    EXPECT_TRUE(services().rate_it_showed);
    // The prompt is put off by the same 7 days as after "Later", so a missing store page does not
    // make it return at once.
    EXPECT_EQ(TestScene().profile->local_profile.rateit_time, DateTime::Now().AddDays(7));
}

TEST_F(LinksTest, TheRatingPromptComesPastItsLevelAndNotBeforeItsTime) {
    struct Case {
        int level;
        double daysUntilDue;  // the stored next time, from now
        bool due;
    };
    // Both limits are strict. Level 10 is not past 10, and a time equal to now (0 days) has not
    // yet passed; -0.001 days, about 86 seconds ago, is already enough.
    const Case cases[] = {
        {10, -1, false}, {11, -1, true}, {11, 0, false}, {11, 3, false}, {40, -0.001, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.daysUntilDue));
        Open(c.level);
        // The table is written around a limit of 10; if the parameter changes, this stops the test
        // before its rows mislead.
        ASSERT_EQ(ProjectParameters::main->show_rateit_level, 10);
        TestScene().profile->local_profile.rateit_time = DateTime::Now().AddDays(c.daysUntilDue);
        EXPECT_EQ(services().ShowRateIt(), c.due);
        run.RunFor(1);
        // The returned value and the page must agree: true goes with an open prompt, false with
        // none.
        EXPECT_EQ(Page() == "RateIt", c.due);
        GameObject::Destroy(GameObject::FindInScene("Game"));
        GameObject::Destroy(GameObject::FindInScene("UI"));
        run.RunFrames(1);
    }
}

// However the prompt is left, it does not come again in this run, so "Next" starts the level.
TEST_F(LinksTest, ThePromptCountsAsShownWhenItShows) {
    for (const char* leave : {"RateIt/Window/Close", "RateIt/Window/Later", "RateIt/Window/NoThanks"}) {
        SCOPED_TRACE(leave);
        Open(11);
        TestScene().profile->local_profile.rateit_time = DateTime::Now().AddDays(-1);
        // No booster to explain comes before the next level either.
        TestScene().profile->local_profile.explained_boosters = {"bombs", "rainbow", "time"};
        ASSERT_TRUE(services().ShowRateIt());
        run.RunFor(1);
        Tap(leave);
        run.RunFor(1);
        EXPECT_EQ(Page(), "MainUI");
        // False means nothing was put in front of the next level, neither the rating prompt nor a
        // booster's explanation.
        EXPECT_FALSE(SessionAssistant::main->CheckNextEvents(11));
        EXPECT_NE(Page(), "RateIt");
        GameObject::Destroy(GameObject::FindInScene("Game"));
        GameObject::Destroy(GameObject::FindInScene("UI"));
        run.RunFrames(1);
    }
    EXPECT_NE(ButtonEvents().find("button:rateit:ratelater"), std::string::npos);
    EXPECT_NE(ButtonEvents().find("button:rateit:ratenothanks"), std::string::npos);
}

// "Later" is kept in the profile: the next runs see the prompt again only 7 days on.
TEST_F(LinksTest, LaterWaitsSevenDaysAcrossRestarts) {
    Open(11);
    // The new profile's rating time has not been touched, and the prompt is due at once for a
    // player past the level.
    ASSERT_TRUE(services().ShowRateIt());
    run.RunFor(1);
    Tap("RateIt/Window/Later");
    run.RunFor(1);
    // The restarts below rebuild the scene and read the profile again, so the answer has to be
    // written out before the first scene is destroyed.
    UserProfileUtils::WriteProfileOnDevice(TestScene().profile->local_profile);
    TarselPrefs::Save();
    struct Step {
        double days;
        bool due;
    };
    // Days from the start, not from the step before. "Later" at 10:00 on 4 May makes the prompt
    // due after 10:00 on 11 May: 6.9 days is 07:36 that day, still too early, and 7.01 days is
    // about 10:14, past it.
    for (Step step : {Step{1, false}, Step{6.9, false}, Step{7.01, true}}) {
        SCOPED_TRACE(step.days);
        GameObject::Destroy(GameObject::FindInScene("Game"));
        GameObject::Destroy(GameObject::FindInScene("UI"));
        run.RunFrames(1);
        // Moved before Open, so the new scene starts at the later date, as a real restart would.
        clock->SetLocal(start.AddDays(step.days));
        Open(11);
        EXPECT_EQ(services().ShowRateIt(), step.due);
    }
}

TEST_F(LinksTest, ShareKeepsThePictureCopiesTheLinkAndSaysWhere) {
    OpenSettings();
    TapLink("Share");
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Shared"; }, 3));
    auto files = std::vector<std::filesystem::path>(std::filesystem::directory_iterator(pictures.path), {});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    auto picture = PictureFiles::Decode(pictures.Read(files[0].filename().string()), 100, 100);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 6);
    // The pixel at column 5, row 3 is the far corner of a 6 by 4 picture, so the size and the
    // colour have both survived saving.
    EXPECT_EQ(picture->at(5, 3), 0xFF3366CCu);
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0], "Quorlin - DOWNLOAD NOW!\nhttps://get.test/quorlin");
    // The page must name the full path of the file, as the player has no other hint where the
    // picture went.
    EXPECT_NE(Message("Picture").find(files[0].string()), std::string::npos) << Message("Picture");
    EXPECT_NE(Message("Link").find("copied"), std::string::npos) << Message("Link");
    EXPECT_NE(ButtonEvents().find("button:mainui:share"), std::string::npos);

    // A second share a moment later keeps the first picture.
    run.RunFor(1);
    Tap("Shared/Window/Ok");
    run.RunFor(1);
    ASSERT_EQ(Page(), "MainUI");
    TapLink("Share");
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Shared"; }, 3));
    // Two files prove that the second picture got a name of its own and did not replace the first.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures.path), {}), 2);
}

TEST_F(LinksTest, ALinkAloneKeepsNoPicture) {
    OpenSettings();
    TapLink("ShareLink");
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Shared"; }, 3));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures.path), {}), 0);
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0], "Quorlin - DOWNLOAD NOW!\nhttps://get.test/quorlin");
    // With no picture kept, its line is hidden and not left on the page empty.
    EXPECT_FALSE(TestScene().pages->gameObject->Find("Shared/Window/Picture")->activeSelf());
    EXPECT_NE(Message("Link").find("copied"), std::string::npos) << Message("Link");
    EXPECT_NE(ButtonEvents().find("button:mainui:share"), std::string::npos);
}

TEST_F(LinksTest, AShareThatCannotKeepItsPictureSaysSo) {
    settings.picturesFolder = pictures.path / "taken";
    // A plain file takes the name the pictures folder should have, so no folder can be made there
    // and saving has to fail.
    pictures.Write("taken", "a file where the folder would be");
    // An empty function stands for a desktop without a clipboard; the page must then show the
    // address itself.
    Application::setClipboardText = nullptr;
    OpenSettings();
    TapLink("Share");
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Shared"; }, 3));
    EXPECT_NE(Message("Picture").find("could not be saved"), std::string::npos) << Message("Picture");
    EXPECT_NE(Message("Link").find("https://get.test/quorlin"), std::string::npos)
        << "the link to copy by hand";
    // The failed save must leave the file that was in its way untouched.
    EXPECT_EQ(pictures.Read("taken"), "a file where the folder would be");
}

TEST_F(LinksTest, TheAchievementsPageShowsThePlayersCounters) {
    OpenSettings();
    // Added with the settings page already open, so the achievements page has to read the counters
    // when it opens.
    AchievementManager::instance->AddAchievementProgress(AchievementManager::PLAYER_TOTAL_PLAY_COUNT, 17);
    AchievementManager::instance->AddAchievementProgress(AchievementManager::PAY_COUNT, 2);
    TapLink("Achievements");
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Achievements"; }, 3));
    auto value = [](const char* row) {
        return TestScene().pages->gameObject
            ->Find(std::string("Achievements/Window/Counters/") + row + "/Value")
            ->GetComponent<Text>()
            ->text;
    };
    EXPECT_EQ(value("achievements_played"), "17");
    EXPECT_EQ(value("achievements_purchases"), "2");
    // A counter never added to is shown as "0", not left blank.
    EXPECT_EQ(value("achievements_videos"), "0");
    // The event name is matched letter for letter, in the spelling the game reports.
    EXPECT_NE(ButtonEvents().find("button:mainui:achivements"), std::string::npos);
}

TEST_F(LinksTest, QuitClosesTheGame) {
    Open();
    TestScene().pages->StackPage("Quitthegame", true);
    run.RunFor(1);
    Tap("Quitthegame/Window/Quit");
    EXPECT_TRUE(Application::quitRequested);
}

// Back on the map after a level or at start: the weekly bonus once a run, when it is due.
TEST_F(LinksTest, TheMapOpensWithTheWeekRewardWhenItIsDue) {
    struct Case {
        double daysUntilDue;
        const char* first;
        const char* second;
    };
    // A reward due since yesterday shows on the first return only, and the second goes straight to
    // the map. One due tomorrow shows on neither.
    for (Case c : {Case{-1, "WeekReward", "MainUI"}, Case{1, "MainUI", "MainUI"}}) {
        SCOPED_TRACE(c.daysUntilDue);
        Open();
        TestScene().profile->local_profile.week_reward = DateTime::Now().AddDays(c.daysUntilDue);
        for (const char* expected : {c.first, c.second}) {
            // Each return starts from "Loading", so the page found afterwards was opened by
            // LevelMapPopup and is not left from the round before.
            TestScene().pages->ShowPage("Loading");
            run.RunFor(1);
            services().LevelMapPopup(ServiceAssistant::EventPopup::EVENT_WIN);
            run.RunFor(2);
            EXPECT_EQ(Page(), expected);
        }
        GameObject::Destroy(GameObject::FindInScene("Game"));
        GameObject::Destroy(GameObject::FindInScene("UI"));
        run.RunFrames(1);
    }
}

// A new player's calendar gift is due from the first start: their first return to the map shows
// the calendar at whatever hour they play, before and after the daily reset at 09:00 alike.
TEST_F(LinksTest, ANewPlayersFirstReturnToTheMapShowsTheCalendarAtAnyHour) {
    for (auto [hour, minute] : {std::pair{0, 30}, {6, 59}, {7, 0}, {8, 59}, {9, 0}, {23, 59}}) {
        SCOPED_TRACE(std::to_string(hour) + ":" + std::to_string(minute));
        // Set before Open, so the profile and the scene start at the hour under test.
        clock->SetLocal(DateTime(2026, 5, 4, hour, minute, 0, DateTimeKind::Local));
        Open(2);
        // The default DateTime lies far in the past, which is what makes the gift due from the
        // first start.
        ASSERT_EQ(TestScene().profile->local_profile.week_reward, DateTime());  // as a new profile has it
        TestScene().pages->ShowPage("Loading");
        run.RunFor(1);
        services().LevelMapPopup(ServiceAssistant::EventPopup::EVENT_WIN);
        run.RunFor(2);
        EXPECT_EQ(Page(), "WeekReward");
        GameObject::Destroy(GameObject::FindInScene("Game"));
        GameObject::Destroy(GameObject::FindInScene("UI"));
        run.RunFrames(1);
    }
}

}  // namespace
