/*
 * Plays tutorial lessons in the test scene and checks where the hand points, what the darkening
 * lets through and how a lesson ends. The fixture builds a small level, sets its tutorial kind,
 * starts it with Play and then recolours the tiles so that the outcome is known. A test then taps
 * tiles or clicks a step's buttons, lets frames run, and reads the current page, the darkening,
 * the tray and the tiles' parents. The session, the level, the tiles and the tray are reached
 * through statics, so a check sees the result of an input only after enough frames have run.
 */
#include "SceneFixture.h"
#include "board/BoardFixture.h"
#include "board/LevelProfile.h"
#include "play_ui/BoosterButton.h"
#include "play_ui/TutorialPage.h"
#include "play_ui/TutorialPageTab.h"
#include "profile/ProfileAssistant.h"
#include "screens/UIAssistant.h"

namespace {

constexpr int A = 0, B = 1, C = 2, D = 3;

class Tutorial : public BoardTest {
protected:
    // With no current page this gives an empty string, so a comparison with a page name fails
    // instead of throwing.
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    // The path is taken below "Steps", so "MATCH_BASIC/TapThree" finds Steps/MATCH_BASIC/TapThree.
    // The result is null when the panel, the object or the component is absent, and callers use it
    // unchecked, so a path must match the scene exactly.
    static TutorialPage* StepOf(const std::string& path) {
        CPanel* lessons = TestScene().pages->FindPanel("Tutorial");
        GameObject* o = lessons ? lessons->gameObject->Find("Steps/" + path) : nullptr;
        return o ? o->GetComponent<TutorialPage>() : nullptr;
    }
    static Image* Darkening() {
        return TestScene().pages->FindPanel("Tutorial")->gameObject->Find("Dim")->GetComponent<Image>();
    }
    // Both conditions are needed: an enabled image under an inactive parent does not darken
    // anything.
    static bool Dark() { return Darkening()->enabled() && Darkening()->gameObject->activeInHierarchy(); }
    // A page change counts as finished once no panel animation is left running.
    static bool Calm() { return CPanel::uiAnimation == 0; }

    // The first level's lesson: the three tiles of A it points at, among tiles of B.
    void PlayMatchLesson(const std::vector<int3>& places) {
        LevelProfile level = MakeLevel(places);
        level.tutorial = TutorialType::MATCH_BASIC;
        ASSERT_NO_FATAL_FAILURE(Play(level));
        // Colours are set after Play because the tiles exist only then. With LessonBoard this
        // makes three tiles A and three B, so the listed three form a match and the B tiles stay.
        for (const int3& p : places)
            Tile(p.floor, p.x, p.y)
                ->SetColorId(p == int3(0, 2, 2) || p == int3(0, 4, 2) || p == int3(0, 3, 3) ? A : B);
        // A fatal assertion leaves only this method, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. Past this line the hand exists, as HandPoint needs.
        ASSERT_TRUE(run.RunUntil([] { return StepOf("MATCH_BASIC/TapThree")->objHand != nullptr; }, 3));
    }
    // The first three places are the listed ones, in the order the hand visits them; the other
    // three are filler. A test removes the second entry by index, so the order matters.
    static std::vector<int3> LessonBoard() {
        return {int3(0, 2, 2), int3(0, 4, 2), int3(0, 3, 3), int3(0, 2, 3), int3(0, 3, 2), int3(0, 4, 3)};
    }
    // Where the hand points, on the screen.
    static Vector2 HandPoint() {
        // Valid only while the step still has its hand; the hand is gone once the listed tiles are
        // used up.
        return StepOf("MATCH_BASIC/TapThree")->objHand->GetComponent<RectTransform>()->CanvasRect().center();
    }
    static Vector2 ScreenOf(Slot* tile) {
        return Camera::main->WorldToScreenPoint(tile->transform().position());
    }

    // A booster lesson on a row of tiles A A B B C C D D.
    void PlayBoosterLesson(TutorialType kind) {
        std::vector<int3> places;
        for (int x = 0; x < 8; ++x) places.emplace_back(0, x, 0);
        LevelProfile level = MakeLevel(places);
        level.tutorial = kind;
        ASSERT_NO_FATAL_FAILURE(Play(level));
        // Tapping x = 0 and x = 2 puts an A and a B in the tray, which cannot match, and leaves
        // the second A at x = 1 for the hint to fetch.
        const int colours[] = {A, A, B, B, C, C, D, D};
        for (int x = 0; x < 8; ++x) Tile(0, x, 0)->SetColorId(colours[x]);
        // No wait for a visible step here: a booster lesson stays hidden until the tray holds
        // enough tiles.
        run.RunFrames(5);
    }
    static BoosterButton* CopyOf(const std::string& group) {
        return StepOf(group + "/PressBooster")->gameObject->GetComponentInChildren<BoosterButton>(true);
    }
};

// The hand follows the listed order and not the order of the taps. Here it stays on (2, 2) after
// the third place is tapped, goes to (4, 2), and then has nothing left to show.
TEST_F(Tutorial, TheHandPointsAtEachListedTileInTurnAndOnlyThoseAnswerUnderTheDarkening) {
    ASSERT_NO_FATAL_FAILURE(PlayMatchLesson(LessonBoard()));
    EXPECT_EQ(Page(), "Tutorial");
    EXPECT_EQ(SessionAssistant::main->tutorial, TutorialType::MATCH_BASIC);
    EXPECT_TRUE(Dark());
    EXPECT_NEAR((HandPoint() - ScreenOf(Tile(0, 2, 2))).magnitude(), 0, 1);

    Tap(Tile(0, 3, 2));  // not part of the lesson: the darkening takes the tap
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(BoxAssistant::main->IsEmpty());

    // Tapping the third listed tile first: the hand moves on to the first, then skips the third.
    Tap(Tile(0, 3, 3));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(BoxAssistant::main->GetSlotCount(), 1);
    EXPECT_NEAR((HandPoint() - ScreenOf(Tile(0, 2, 2))).magnitude(), 0, 1);
    // Tapping the hand's own screen point also proves that the point lies on the tile it shows.
    EventSystem::Tap(HandPoint());
    run.RunFrames(2);
    EXPECT_NEAR((HandPoint() - ScreenOf(Tile(0, 4, 2))).magnitude(), 0, 1);
    EventSystem::Tap(HandPoint());
    ASSERT_TRUE(run.RunUntil([] { return StepOf("MATCH_BASIC/TapThree")->objHand == nullptr; }, 1));
    EXPECT_FALSE(Dark());

    // Half a second of calm board after the clear, the closing words come, with their button.
    ASSERT_TRUE(
        run.RunUntil([] { return StepOf("MATCH_BASIC/ClearBoard")->gameObject->activeInHierarchy(); }, 3));
    // Six tiles less the three matched A leave three, and the match has emptied the tray.
    EXPECT_TRUE(Slot::all.size() == 3 && BoxAssistant::main->IsEmpty());
    EXPECT_TRUE(Dark());
    // Tiles lifted above the darkening must hang under the board's folder again.
    for (auto& [place, tile] : Slot::all) EXPECT_EQ(tile->gameObject->parent(), Slot::folder);
    StepOf("MATCH_BASIC/ClearBoard")->bntNext->Click();
    run.RunFrames(2);
    EXPECT_EQ(Page(), "Field");
    EXPECT_EQ(LevelProfile::main->tutorial, TutorialType::NONE);  // a replay plays without it
    EXPECT_EQ(SessionAssistant::main->tutorial, TutorialType::NONE);
}

TEST_F(Tutorial, AListedPlaceWithoutATileIsPassedOver) {
    std::vector<int3> board = LessonBoard();
    // Index 1 is the second listed place, so the hand would have gone there next.
    board.erase(board.begin() + 1);  // no tile at (0, 4, 2)
    ASSERT_NO_FATAL_FAILURE(PlayMatchLesson(board));
    EventSystem::Tap(HandPoint());
    run.RunFrames(2);
    EXPECT_NEAR((HandPoint() - ScreenOf(Tile(0, 3, 3))).magnitude(), 0, 1);
    // Only two A tiles exist here, so no match clears. The closing step still comes, because the
    // first step ends when its listed places are used up.
    EventSystem::Tap(HandPoint());
    EXPECT_TRUE(
        run.RunUntil([] { return StepOf("MATCH_BASIC/ClearBoard")->gameObject->activeInHierarchy(); }, 3));
}

// Skip sits beside the star bar, on no part of it, also where a notch moves both down.
class TutorialUnderANotch : public Tutorial, public testing::WithParamInterface<float> {};

TEST_P(TutorialUnderANotch, SkipLiesBesideTheStarBar) {
    // Set before the level starts, so the pages are laid out with the inset already in place.
    Application::safeAreaInset = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlayMatchLesson(LessonBoard()));
    run.RunFor(1);
    auto rect = [](GameObject* o) { return o->GetComponent<RectTransform>()->CanvasRect(); };
    const Rect skip = rect(StepOf("MATCH_BASIC/TapThree")->bntSkip->gameObject);
    const Rect bar = rect(TestScene().pages->FindPanel("Field")->gameObject->Find("StarBar"));
    // Two rectangles are apart when a gap lies between them on at least one axis, and touching
    // edges count as apart. A bar from x = 100 with width 200 and a button starting at x = 300
    // pass.
    const bool apart = skip.x >= bar.x + bar.width || skip.x + skip.width <= bar.x ||
                       skip.y >= bar.y + bar.height || skip.y + skip.height <= bar.y;
    EXPECT_TRUE(apart);
    EXPECT_LT(std::abs(skip.center().y - bar.center().y), skip.height) << "beside it, not far below";
    // The inset is static and would outlast this test body.
    Application::safeAreaInset = 0;
}

INSTANTIATE_TEST_SUITE_P(NoneOrOne, TutorialUnderANotch, testing::Values(0.f, 90.f));

TEST_F(Tutorial, SkipEndsTheWholeTutorialFromAnyStepAndPutsTheTilesBack) {
    struct Case {
        TutorialType kind;
        std::string step;
    } cases[] = {{TutorialType::MATCH_BASIC, "MATCH_BASIC/TapThree"},
                 {TutorialType::BOOSTER_REDO, "BOOSTER_REDO/PressBooster"},
                 {TutorialType::BOOSTER_HINT, "BOOSTER_HINT/PressBooster"}};
    for (const Case& c : cases) {
        if (c.kind == TutorialType::MATCH_BASIC) {
            ASSERT_NO_FATAL_FAILURE(PlayMatchLesson(LessonBoard()));
        } else {
            ASSERT_NO_FATAL_FAILURE(PlayBoosterLesson(c.kind));
            // An A and a B are enough for either booster lesson: the hint needs one tile in the
            // tray, the redo two.
            for (int x : {0, 2}) Tap(Tile(0, x, 0));
            ASSERT_TRUE(run.RunUntil(Dark, 3));
        }
        ASSERT_TRUE(StepOf(c.step)->bntSkip->gameObject->activeInHierarchy()) << c.step;
        StepOf(c.step)->bntSkip->Click();
        run.RunFrames(2);
        EXPECT_EQ(Page(), "Field") << c.step;
        EXPECT_EQ(LevelProfile::main->tutorial, TutorialType::NONE);
        EXPECT_EQ(SessionAssistant::main->tutorial, TutorialType::NONE);
        // Tiles that are not idle, such as those taken by the taps, belong elsewhere, so only idle
        // ones are checked for their parent.
        for (auto& [place, tile] : Slot::all)
            if (tile->status == Slot::Status::Idle) {
                EXPECT_EQ(tile->gameObject->parent(), Slot::folder) << c.step;
            }
    }
}

TEST_F(Tutorial, ABoosterLessonWaitsForTheTrayThenItsFreeButtonUsesTheBoosterAndEndsIt) {
    struct Case {
        TutorialType kind;
        std::string group;
        int tilesShown;  // the lesson appears with this many tiles in the tray
        int trayAfter;
    } cases[] = {
        {TutorialType::BOOSTER_REDO, "BOOSTER_REDO", 2, 1},        // the last tile goes back
        {TutorialType::BOOSTER_HINT, "BOOSTER_HINT", 1, 2},        // the other A joins the first
        {TutorialType::BOOSTER_SHUFFLE, "BOOSTER_SHUFFLE", 2, 2},  // only the board is dealt anew
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(PlayBoosterLesson(c.kind));
        UserProfile& profile = TestScene().profile->local_profile;
        // With no boosters owned, the click can only work if the lesson's copy does not draw on
        // the stock. The reference reaches the live profile, so the sum below sees any change.
        profile["redo"] = profile["hint"] = profile["shuffle"] = 0;
        const int taps[] = {0, 2};
        int tapped = 0;
        // Taps all but the last needed tile and checks that none brings the lesson early. For the
        // redo that is one pass, with x = 0; for the hint the loop does not run at all.
        for (; tapped < c.tilesShown - 1; ++tapped) {
            Tap(Tile(0, taps[tapped], 0));
            ASSERT_TRUE(Settle());
            // Gives a lesson that comes too early time to show itself.
            run.RunFor(0.5f);
            EXPECT_FALSE(Dark()) << c.group << " shown too early";
            EXPECT_EQ(Page(), "Tutorial");
        }
        Tap(Tile(0, taps[tapped], 0));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(run.RunUntil(Dark, 1)) << c.group;
        BoosterButton* copy = CopyOf(c.group);
        ASSERT_TRUE(copy->gameObject->activeInHierarchy());
        EXPECT_TRUE(copy->isTutorial);
        copy->bnt->Click();
        // The booster is done when input is open again and no tile is still moving; the tray count
        // would be unsettled before that.
        ASSERT_TRUE(
            run.RunUntil([] { return SessionAssistant::main->iteraction && Slot::busyList.empty(); }, 3));
        run.RunFor(0.5f);
        EXPECT_EQ(Page(), "Field") << c.group;
        EXPECT_EQ(BoxAssistant::main->GetSlotCount(), c.trayAfter) << c.group;
        EXPECT_EQ(profile["redo"] + profile["hint"] + profile["shuffle"], 0) << "a lesson's booster is free";
        EXPECT_EQ(LevelProfile::main->tutorial, TutorialType::NONE);
        EXPECT_EQ(SessionAssistant::main->tutorial, TutorialType::NONE);
    }
}

// The same two requests are made during the lesson and after it. The first time they must leave
// the page alone, the second time each opens its page.
TEST_F(Tutorial, TheInGameSettingsAndThePauseOpenOnlyOnceTheTutorialIsOver) {
    ASSERT_NO_FATAL_FAILURE(PlayMatchLesson(LessonBoard()));
    SessionAssistant::main->ShowSettingPopup();
    engine.SetApplicationPause(true);
    engine.SetApplicationPause(false);
    run.RunFrames(2);
    EXPECT_EQ(Page(), "Tutorial");
    StepOf("MATCH_BASIC/TapThree")->PressSkip();
    // Each page change is left to finish before the next request, so that none is made in the
    // middle of an animation.
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    engine.SetApplicationPause(true);
    EXPECT_EQ(Page(), "Pause");
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    SessionAssistant::main->Continue();
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    SessionAssistant::main->ShowSettingPopup();
    EXPECT_EQ(Page(), "SettingInGame");
}

}  // namespace
