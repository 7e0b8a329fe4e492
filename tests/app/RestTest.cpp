#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "platform/engine/Time.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/TarselPrefs.h"
#include "screens/CPanel.h"
#include "screens/NestedScrollManager.h"
#include "screens/UIAssistant.h"

namespace {

// A game left alone rests: 6 s after the last input (the window's five seconds of attention and
// one to settle) nothing moves and no page asks for frames, beyond a countdown's one a second.
class RestTest : public EngineTest {
protected:
    void SetUp() override { TarselPrefs::Use(std::make_shared<MemoryPrefsStore>()); }

    // The frames the window runs in the three seconds after the first six without input: it steps
    // while something moves or asks for a redraw, else it sleeps until the engine's next timer.
    int FramesLeftAlone() {
        Engine::SetAttended(true);
        run.RunFor(5);
        Engine::SetAttended(false);
        run.RunFor(1);
        Engine::TakeRedrawRequest();
        int frames = 0;
        for (double left = 3; left > 0; ++frames) {
            const double rest = engine.SecondsUntilNextFrame();
            if (rest >= left) break;
            Time::Skip(rest);
            run.RunFrames(1);
            left -= rest + 1.0 / 60;
            // A frame that drew, or that left something moving, is followed by the next at once.
            while (left > 0 && (Engine::TakeRedrawRequest() || engine.SecondsUntilNextFrame() == 0)) {
                run.RunFrames(1);
                left -= 1.0 / 60;
                ++frames;
            }
        }
        Engine::SetAttended(true);
        return frames;
    }
    // A countdown on the page wakes the window once a second: the frame that draws it and the
    // one after, which finds nothing more to do.
    static constexpr int countdownFrames = 2 * 3;
};

// Level 1 of a fresh start: the tutorial's hand points at the first tile and holds still.
TEST_F(RestTest, TheFirstLevelOfAFreshStartRests) {
    BuildScene();
    ASSERT_TRUE(run.RunUntil([] { return TestScene().pages->CurrentPage == "Tutorial"; }, 10));
    EXPECT_LE(FramesLeftAlone(), countdownFrames);
}

TEST_F(RestTest, EveryPageRests) {
    BuildScene();
    SessionAssistant::main->TestMode = true;  // the pages are opened by the test, not the start-up
    run.RunFor(1);
    std::vector<std::string> names;
    for (const UIAssistant::Page& page : TestScene().pages->pages) names.push_back(page.name);
    for (const std::string& name : names) {
        TestScene().pages->ShowPage(name);
        ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 5)) << name;
        EXPECT_LE(FramesLeftAlone(), countdownFrames) << name;
    }
    // The main screen's strip, page by page.
    TestScene().pages->ShowPage("MainUI");
    ASSERT_TRUE(
        run.RunUntil([] { return NestedScrollManager::main && NestedScrollManager::main->initialize; }, 5));
    for (int tab = 0; tab < NestedScrollManager::SIZE; ++tab) {
        NestedScrollManager::main->TabClick(tab);
        EXPECT_LE(FramesLeftAlone(), countdownFrames) << "strip page " << tab;
    }
}

}  // namespace
