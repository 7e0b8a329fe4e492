#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/AchievementManager.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/NestedScrollManager.h"
#include "screens/UIAssistant.h"
#include "themes/ThemeAssistant.h"

namespace {

using SceneTest = EngineTest;

// The scene reads the profile and counts the install on whatever store it is given; in tests that
// is the store in memory, never the player's folder.
TEST_F(SceneTest, BuildsTheProfileAndTheCountersOnTheInstalledStore) {
    auto store = std::make_shared<MemoryPrefsStore>();
    store->Set("pf_current_level", "3");
    TarselPrefs::Use(store);
    BuildScene();
    ASSERT_TRUE(TestScene().profile);
    EXPECT_EQ(TestScene().profile->local_profile.current_level, 3);
    TestScene().profile->InventoryRefresh();
    EXPECT_GT(TestScene().profile->local_profile["coins"], 0);
    ASSERT_TRUE(AchievementManager::instance);
    EXPECT_TRUE(AchievementManager::instance->GetAchieved(AchievementManager::INSTALLED_COMPLETED));
    EXPECT_TRUE(store->Has("achivement_key"));
    for (const char* total :
         {AchievementManager::PAY_COUNT, AchievementManager::PLAYER_TOTAL_PLAY_COUNT,
          AchievementManager::PLAYER_TOTAL_RV_AD_COUNT, AchievementManager::PLAYER_TOTAL_INTER_AD_COUNT}) {
        AchievementManager::instance->AddAchievementProgress(total, 1);
        EXPECT_FLOAT_EQ(AchievementManager::instance->GetAchieveProgress(total), 1) << total;
    }
}

// The title page the player sees first needs none of the tile themes' pictures: the set in use is
// drawn when the loading page or the board first shows it, the others when the themes pages do.
TEST_F(SceneTest, TheFirstPageIsShownBeforeAnyTileSetIsDrawn) {
    TarselPrefs::Use(std::make_shared<MemoryPrefsStore>());
    BuildScene();
    run.RunFrames(1);
    EXPECT_EQ(TestScene().pages->CurrentPage, "TitleUI");
    EXPECT_TRUE(TestScene().themes->themePictures.empty());
    EXPECT_FALSE(TestScene().themes->CurrentSprites().empty());
}

// A page of the main screen's strip is opened on a first start too, when the main screen has never
// shown yet: the main screen shows, turned to that page.
TEST_F(SceneTest, AnAskedForPageOfTheStripOpensOnAFirstStart) {
    TarselPrefs::Use(std::make_shared<MemoryPrefsStore>());
    ShowPageWhenIdle(BuildScene(), "Themes");
    ASSERT_TRUE(run.RunUntil(
        [] { return NestedScrollManager::main && NestedScrollManager::main->targetIndex == 3; }, 10));
    EXPECT_EQ(TestScene().pages->CurrentPage, "MainUI");
}

}  // namespace
