/*
 * Presses the switches of the settings page in the full scene and checks three things that must
 * agree: the toggle's state, its two icons and the value stored in TarselPrefs. Each test clears
 * the preferences before opening the scene, so that it starts from the defaults. The last test
 * also rebuilds the scene without clearing them, to see a setting come back.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "platform/engine/EventSystem.h"
#include "profile/TarselPrefs.h"
#include "screens/FrameAssistant.h"
#include "screens/NestedScrollManager.h"
#include "screens/UIAssistant.h"
#include "services/SettingsToggle.h"

namespace {

// The settings page of the main strip, its four switches pressed as a player would.
class SettingsSwitchesTest : public EngineTest {
protected:
    void Open() {
        BuildScene();
        SessionAssistant::main->TestMode = true;
        run.RunFrames(2);
        TestScene().pages->ShowPage("MainUI");
        run.RunFor(0.5f);
        // Settings is the last page of the strip. The run after the click brings it to rest, since
        // Press taps at the place where a switch is on the canvas.
        NestedScrollManager::main->TabClick(4);
        run.RunFor(1.5f);
    }
    static GameObject* Switch(const std::string& row) {
        return TestScene().pages->gameObject->Find("MainUI/Strip/Content/Settings/Content/Switches/" + row +
                                                   "/Switch");
    }
    void Press(GameObject* target) {
        EventSystem::Tap(target->GetComponent<RectTransform>()->CanvasRect().center());
        run.RunFrames(2);
    }
};

TEST_F(SettingsSwitchesTest, EachSwitchFlipsItsStoredSettingAndShowsIt) {
    struct Case {
        const char* row;
        const char* key;
        bool initially;
    };
    const Case cases[] = {
        {"Music", "set_Music", true},
        {"Sound effects", "set_SFX", true},
        {"Reminders", "set_Notification", true},
        {"Battery saver", FrameAssistant::keyBattery, false},
    };
    TarselPrefs::DeleteAll();
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        GameObject* sw = Switch(c.row);
        ASSERT_NE(sw, nullptr);
        auto* toggle = sw->GetComponent<SettingsToggle>();
        EXPECT_EQ(toggle->IsOn(), c.initially);
        EXPECT_EQ(toggle->activeIcon->activeSelf(), c.initially);
        Press(sw);
        EXPECT_EQ(toggle->IsOn(), !c.initially);
        EXPECT_EQ(toggle->activeIcon->activeSelf(), !c.initially);
        EXPECT_EQ(toggle->disableIcon->activeSelf(), c.initially);
        // The default passed is the starting state, so if nothing had been stored this would
        // return the old value and fail.
        EXPECT_EQ(TarselPrefs::GetBool(c.key, c.initially), !c.initially);
    }
}

TEST_F(SettingsSwitchesTest, TheBatterySaverHalvesTheFrameRateAndSurvivesARestart) {
    TarselPrefs::DeleteAll();
    Open();
    EXPECT_EQ(Application::targetFrameRate, 60);
    Press(Switch("Battery saver"));
    EXPECT_EQ(Application::targetFrameRate, 30);
    // Stands in for a restart: the scene goes and the preferences stay. The frame lets the removal
    // finish before another scene is built.
    GameObject::Destroy(GameObject::FindInScene("Game"));
    run.RunFrames(1);
    // The frame rate is global and outlives the scene. Put back to 60, it can read 30 below only
    // if the new scene applied the stored setting.
    Application::targetFrameRate = 60;
    Open();
    EXPECT_TRUE(FrameAssistant::main->IsPowerSaving());
    EXPECT_EQ(Application::targetFrameRate, 30);
    EXPECT_TRUE(Switch("Battery saver")->GetComponent<SettingsToggle>()->activeIcon->activeSelf());
}

}  // namespace
