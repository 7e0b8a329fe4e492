/*
 * Runs the profile component against a store in memory and checks loading, the first start, the
 * starting inventory, gems and wiping. SetUp installs the store and the start callbacks before any
 * component exists, because creating one reads the profile at once. A test therefore stores its
 * text first, creates the component, and then compares local_profile with the stored text. The two
 * can differ until something saves.
 */
#include <memory>

#include "EngineFixture.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/ProfileAssistant.h"
#include "profile/ProfileLinks.h"
#include "profile/TarselPrefs.h"
#include "profile/UserProfileUtils.h"

namespace {

class ProfileAssistantTest : public EngineTest {
protected:
    // Outlives the component, so several runs within one test share the same saved data.
    std::shared_ptr<MemoryPrefsStore> store = std::make_shared<MemoryPrefsStore>();
    int firstLevelStarts = 0;
    int mapPopupStarts = 0;

    void SetUp() override {
        TarselPrefs::Use(store);
        ProfileLinks::playFirstLevel = [this] { ++firstLevelStarts; };
        ProfileLinks::startLevelMapPopups = [this] { ++mapPopupStarts; };
    }
    ProfileAssistant* Create(std::string firstStartInventory = "") {
        return GameObject::Create("ProfileAssistant")
            ->AddComponent<ProfileAssistant>(std::move(firstStartInventory));
    }
    // One run of the game: the component is made, the profile starts, a page is shown.
    void PlayOneRun() {
        ProfileAssistant* assistant = Create();
        assistant->ProfileStart();
        run.RunFrames(3);
        assistant->TryToSaveProfile("MainUI");
        // Ends the run. Only the store carries anything over to the next one, as after a real
        // restart.
        GameObject::Destroy(assistant->gameObject);
        run.RunFrames(1);
    }
};

TEST_F(ProfileAssistantTest, CreationReadsTheStoredProfile) {
    store->Set("pf_current_level", "7");
    ProfileAssistant* assistant = Create();
    EXPECT_EQ(assistant->local_profile.current_level, 7);
    // No gem count is stored, so it is derived from the level: 7 - 1 = 6.
    EXPECT_EQ(assistant->local_profile.user_gem, 6);
}

TEST_F(ProfileAssistantTest, FirstStartPlaysLevelOneThenLaterStartsOpenTheMap) {
    PlayOneRun();
    EXPECT_EQ(firstLevelStarts, 1);
    EXPECT_EQ(mapPopupStarts, 0);
    // The value counts starts: 1 after the first run, 3 after the third.
    EXPECT_EQ(store->Get("FirstPass", ""), "1");
    PlayOneRun();
    PlayOneRun();
    EXPECT_EQ(firstLevelStarts, 1);
    EXPECT_EQ(mapPopupStarts, 2);
    EXPECT_EQ(store->Get("FirstPass", ""), "3");
}

TEST_F(ProfileAssistantTest, StartWaitsUntilTheStartUpFlowIsReady) {
    bool ready = false;
    // Captures the flag by reference, so setting it later is seen by the waiting start.
    ProfileLinks::startupReady = [&] { return ready; };
    ProfileAssistant* assistant = Create(R"({"coins":100})");
    assistant->ProfileStart();
    run.RunFrames(10);
    EXPECT_EQ(firstLevelStarts, 0);
    // Uses contains because reading with [] would add the item at zero.
    EXPECT_FALSE(assistant->local_profile.inventory.contains("coins"));
    ready = true;
    run.RunFrames(3);
    EXPECT_EQ(firstLevelStarts, 1);
    EXPECT_EQ(assistant->local_profile["coins"], 100);
}

TEST_F(ProfileAssistantTest, StartingInventoryAddsOnlyMissingItems) {
    store->Set("pf_inventory", R"({"coins":7,"hint":0})");
    ProfileAssistant* assistant = Create(R"({"coins":200,"hint":3,"bombs":2,"odd":"x"})");
    assistant->InventoryRefresh();
    // Coins keep their 7, and a stored 0 counts as present, so hint is not raised to 3. Bombs are
    // added, and "odd" is left out because its value is no number.
    EXPECT_EQ(assistant->local_profile.inventory,
              (std::map<std::string, int>{{"bombs", 2}, {"coins", 7}, {"hint", 0}}));
    assistant->firstStartInventory = "not json";
    assistant->InventoryRefresh();
    // Text that does not parse adds nothing and removes nothing.
    EXPECT_EQ(assistant->local_profile.inventory.size(), 3u);
}

TEST_F(ProfileAssistantTest, GemsTellTheQuestsButDoNotSave) {
    int told = -1;
    ProfileLinks::gemTotalChanged = [&](int total) { told = total; };
    ProfileAssistant* assistant = Create();
    assistant->IncreaseGem(5);
    assistant->IncreaseGem(-2);
    // A new profile has 0 gems, so 0 + 5 - 2 = 3; the callback gets the new total, not the change.
    EXPECT_EQ(told, 3);
    EXPECT_EQ(assistant->local_profile.user_gem, 3);
    EXPECT_EQ(store->flushCount, 0);
    assistant->SaveUserInventory();
    EXPECT_EQ(store->Get("pf_user_gem", ""), "3");
    EXPECT_EQ(store->flushCount, 1);
}

TEST_F(ProfileAssistantTest, ClearDataDeletesEveryKeyAndWritesANewProfile) {
    store->Set("pf_current_level", "30");
    store->Set("set_Music", "False");
    store->Set("achivement_key", "{}");
    ProfileAssistant* assistant = Create();
    assistant->local_profile["coins"] = 500;
    // Others hold a reference to this map, so the wipe must reset the profile in place and not
    // replace the object.
    const auto* decoMap = &assistant->local_profile.deco_complete;
    assistant->ClearData();
    EXPECT_EQ(assistant->local_profile.current_level, 1);
    EXPECT_TRUE(assistant->local_profile.inventory.empty());
    EXPECT_EQ(&assistant->local_profile.deco_complete, decoMap) << "the quests' reference stays valid";
    EXPECT_FALSE(store->Has("set_Music"));
    EXPECT_FALSE(store->Has("achivement_key"));
    // An empty inventory is not written, while the empty deco map is stored as "{}".
    EXPECT_FALSE(store->Has("pf_inventory"));
    EXPECT_EQ(store->Get("pf_current_level", ""), "1");
    EXPECT_EQ(store->Get("pf_deco_complete", ""), "{}");
}

TEST_F(ProfileAssistantTest, UnlockAllLevelsReloadsAndWritesBack) {
    store->Set("pf_current_level", "4");
    ProfileAssistant* assistant = Create();
    assistant->local_profile.current_level = 9;  // not saved
    assistant->UnlockAllLevels();
    // The unsaved 9 is lost because the profile is read again from the store.
    EXPECT_EQ(assistant->local_profile.current_level, 4);
    // Level 4 without a stored gem count gives 4 - 1 = 3, which the write then stores.
    EXPECT_EQ(store->Get("pf_user_gem", ""), "3");
    EXPECT_EQ(store->flushCount, 1);
}

}  // namespace
