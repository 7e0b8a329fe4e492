#include <gtest/gtest.h>

#include <map>
#include <set>

#include "SceneFixture.h"
#include "board/BoardFixture.h"
#include "home/AndroidBackButton.h"
#include "platform/engine/Time.h"
#include "profile/ProfileAssistant.h"
#include "screens/UIAssistant.h"

namespace {

std::string Page() {
    return TestScene().pages->CurrentPage.value_or("");
}

// The back key on every page of the game, the map under the popups.
class BackKeyTest : public BoardTest {
protected:
    bool Idle() {
        return run.RunUntil([] { return CPanel::uiAnimation == 0; }, 5);
    }
};

TEST_F(BackKeyTest, EveryPageFollowsItsRule) {
    // Where the key leads from a page opened over the map; any page not named goes back to the map.
    const std::map<std::string, std::string> leadsTo{
        {"TitleUI", "Quitthegame"},
        {"MainUI", "Quitthegame"},
        {"LevelList", "Quitthegame"},
        {"Loading", "Loading"},
        {"YouWin", "YouWin"},
        {"YouLose", "YouLose"},
        // Without a level being played there is nothing to pause.
        {"Field", "Field"},
        {"Tutorial", "Tutorial"},
        {"BurnLastMoves", "BurnLastMoves"},
    };
    const std::set<std::string> screens{"TitleUI", "MainUI",   "LevelList",    "Loading",
                                        "Field",   "Tutorial", "BurnLastMoves"};
    const std::set<std::string> inLevel{"Pause", "SettingInGame", "SettingsInGame"};  // below
    run.RunFrames(2);
    std::vector<std::string> names;
    for (const UIAssistant::Page& page : TestScene().pages->pages) names.push_back(page.name);
    ASSERT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        if (inLevel.contains(name)) continue;
        SCOPED_TRACE(name);
        TestScene().pages->ShowPage("MainUI");
        ASSERT_TRUE(Idle());
        if (screens.contains(name))
            TestScene().pages->ShowPage(name);
        else
            TestScene().pages->StackPage(name, true);
        ASSERT_TRUE(Idle());
        ASSERT_EQ(Page(), name);
        EventSystem::BackKey();
        ASSERT_TRUE(Idle());
        auto rule = leadsTo.find(name);
        EXPECT_EQ(Page(), rule == leadsTo.end() ? "MainUI" : rule->second);
    }
}

TEST_F(BackKeyTest, AHintOverAPageGoesFirstAndThePageAfter) {
    game->profile->local_profile.current_level = 30;  // every booster chosen before a level is reached
    run.RunFrames(2);
    TestScene().pages->ShowPage("MainUI");
    ASSERT_TRUE(Idle());
    TestScene().pages->StackPage("LevelStart", true);
    run.RunFrames(1);
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(TestScene().pages->GetPanelVisible("Tutorial_Outer"));
    EventSystem::BackKey();
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(TestScene().pages->GetPanelVisible("Tutorial_Outer"));
    EXPECT_EQ(Page(), "LevelStart");
    EventSystem::BackKey();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Page(), "MainUI");
}

TEST_F(BackKeyTest, InALevelTheKeyOpensTheSettingsAndResumes) {
    PlayRow({0, 0, 1, 1, 2, 2});
    ASSERT_EQ(Page(), "Field");
    EventSystem::BackKey();
    EventSystem::BackKey();  // while the page opens: nothing
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Page(), "SettingsInGame");
    EXPECT_EQ(Time::timeScale, 0);
    EventSystem::BackKey();  // presses "Resume"
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Page(), "Field");
    EXPECT_TRUE(SessionAssistant::main->isPlaying);
    EXPECT_EQ(Time::timeScale, 1);

    for (const char* pause : {"Pause", "SettingInGame"}) {
        SCOPED_TRACE(pause);
        TestScene().pages->ShowPage(pause);
        ASSERT_TRUE(Idle());
        EventSystem::BackKey();
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Page(), "Field");
    }

    // While the busy panel waits on something (a video, a purchase), the key does nothing.
    TestScene().pages->SetPanelVisible("LoadingSimple", true, true);
    EventSystem::BackKey();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Page(), "Field");
    TestScene().pages->SetPanelVisible("LoadingSimple", false, true);
    EventSystem::BackKey();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Page(), "SettingsInGame");
}

}  // namespace
