#include "SceneFixture.h"
#include "board/BoardFixture.h"
#include "board/LevelProfile.h"
#include "play_ui/LevelDisplay.h"
#include "profile/ProfileAssistant.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"

namespace {

constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6;

class LevelDisplay : public BoardTest {
protected:
    SessionAssistant& session() { return *SessionAssistant::main; }
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    static GameObject* Find(const std::string& path) {
        GameObject* o = TestScene().pages->FindPanel(path.substr(0, path.find('/')))->gameObject;
        return path.find('/') == std::string::npos ? o : o->Find(path.substr(path.find('/') + 1));
    }
    void PlayTimed(int limit) {
        std::vector<int3> places;
        for (int x = 0; x < 9; ++x) places.emplace_back(0, x, 0);
        LevelProfile level = MakeLevel(places);
        level.limittime = limit;
        ASSERT_NO_FATAL_FAILURE(Play(level));
        const int colours[] = {A, A, A, B, C, D, E, F, G};
        for (int x = 0; x < 9; ++x) Tile(0, x, 0)->SetColorId(colours[x]);
    }
};

TEST_F(LevelDisplay, StarsGoAtThreeQuartersHalfAndAQuarterOfTheBudgetWhetherTheBarShowsOrNot) {
    for (bool barShown : {true, false}) {
        ASSERT_NO_FATAL_FAILURE(PlayTimed(60));
        Find("Field/StarBar")->SetActive(barShown);
        std::vector<StarType> lost;
        ScoreBar::onStarGet.push_back([&lost](StarType s) { lost.push_back(s); });
        struct Case {
            float timeLeft;
            int stars;
        } cases[] = {{60, 3}, {46, 3}, {44, 2}, {29, 1}, {14, 0}};
        for (const Case& c : cases) {
            session().timeLeft = c.timeLeft;
            run.RunFor(1.1f);
            EXPECT_EQ(session().stars, c.stars) << c.timeLeft << (barShown ? " shown" : " hidden");
        }
        EXPECT_EQ(lost, (std::vector<StarType>{StarType::Third, StarType::Second, StarType::First}));
        session().timeLeft = 60;  // time given back moves the bar, never the stars
        run.RunFor(1.1f);
        EXPECT_EQ(session().stars, 0);
        EXPECT_NEAR(session().StarClockShare(), 1, 1e-4f);
        ScoreBar::onStarGet.clear();
    }
}

TEST_F(LevelDisplay, AClearKeepsAllThreeStarsAndTheStarBarFull) {
    ASSERT_NO_FATAL_FAILURE(PlayTimed(60));
    for (int x = 0; x < 3; ++x) Tap(Tile(0, x, 0));
    ASSERT_TRUE(Settle());
    run.RunFor(1);
    EXPECT_EQ(session().stars, 3);
    auto* fill = Find("Field/StarBar")->GetComponent<ScoreBar>()->fill;
    EXPECT_NEAR(fill->fillAmount, 1, 1e-4f);
    for (auto* mark : Find("Field/StarBar")->GetComponentsInChildren<ScoreBarStar>())
        EXPECT_TRUE(mark->filled && mark->image->enabled());
}

TEST_F(LevelDisplay, ALevelWithoutATimeLimitDividesByNothing) {
    ASSERT_NO_FATAL_FAILURE(PlayTimed(0));
    session().timeLeft = 0;
    run.RunFor(0.5f);
    EXPECT_EQ(session().stars, 3);
    EXPECT_EQ(session().StarClockShare(), 1);
    EXPECT_EQ(Find("Field/StarBar")->GetComponent<ScoreBar>()->fill->fillAmount, 1);
}

// The coin continue never waits on a video: it stands from the first loss, under the video's,
// and alone in the middle once the video's was taken.
TEST_F(LevelDisplay, TheLosePageOffersCoinsAlwaysAndTheVideoOnceAndOnlyWithAFullTray) {
    ASSERT_NO_FATAL_FAILURE(PlayTimed(60));
    GameObject* video = Find("YouLose/Window/ReviveVideo");
    GameObject* coins = Find("YouLose/Window/ReviveCoins");
    TestScene().pages->ShowPage("YouLose");  // not from a full tray
    ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 2));
    EXPECT_FALSE(video->activeSelf());
    EXPECT_FALSE(coins->activeSelf());
    TestScene().pages->ShowPage("Field");
    ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0 && Page() == "Field"; }, 2));
    for (int x = 2; x < 9; ++x) {
        Tap(Tile(0, x, 0));
        ASSERT_TRUE(Settle());
    }
    ASSERT_TRUE(run.RunUntil([] { return Page() == "YouLose"; }, 2));
    EXPECT_TRUE(video->activeSelf());
    EXPECT_TRUE(coins->activeSelf());
    auto y = [](GameObject* o) { return o->GetComponent<RectTransform>()->anchoredPosition.y; };
    const float under = y(coins);
    EXPECT_GT(y(video), under);
    session().extraVideoDone = true;
    Find("YouLose/Window")->SetActive(false);  // shown again
    Find("YouLose/Window")->SetActive(true);
    EXPECT_FALSE(video->activeSelf());
    EXPECT_TRUE(coins->activeSelf());
    EXPECT_GT(y(coins), under);  // up in the middle of the window
}

TEST_F(LevelDisplay, TheWinPageFillsEachEarnedStarHalfASecondAfterTheOneBefore) {
    ASSERT_NO_FATAL_FAILURE(PlayTimed(60));
    session().stars = 2;
    TestScene().pages->ShowPage("YouWin");
    std::vector<ScoreStar*> stars = Find("YouWin/Window/Stars")->GetComponentsInChildren<ScoreStar>();
    ASSERT_EQ(stars.size(), 3u);
    run.RunFrames(2);
    EXPECT_TRUE(stars[0]->filled && stars[0]->particle->activeSelf());
    EXPECT_FALSE(stars[1]->filled);
    run.RunFor(0.5f);
    EXPECT_TRUE(stars[1]->filled);
    run.RunFor(1.5f);
    EXPECT_FALSE(stars[2]->filled);  // not earned
    EXPECT_FALSE(stars[2]->image->enabled());
}

TEST_F(LevelDisplay, TheLastMovesFinishOnlyOnAnEmptyBoard) {
    ASSERT_NO_FATAL_FAILURE(PlayTimed(60));
    TestScene().pages->ShowPage("BurnLastMoves");
    ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 1));
    Find("BurnLastMoves/Finish")->GetComponent<Button>()->Click();
    run.RunFor(1);
    EXPECT_EQ(Page(), "BurnLastMoves");
    EXPECT_FALSE(Slot::all.empty());
    FieldAssistant::main->RemoveField();
    run.RunFrames(2);
    Find("BurnLastMoves/Finish")->GetComponent<Button>()->Click();
    EXPECT_TRUE(run.RunUntil([] { return Page() == "YouWin"; }, 2));
}

}  // namespace
