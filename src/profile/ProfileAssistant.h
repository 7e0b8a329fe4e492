#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "profile/UserProfile.h"

// Owns the live profile: reads it when created, merges the starting inventory at the profile
// start and writes it after every page shown and every reward or purchase.
class ProfileAssistant : public Component {
public:
    // The profile in play was replaced as a whole (its data cleared).
    Signal<> replaced;

    static constexpr const char* keyLastSave = "pf_last_save";
    static constexpr const char* keyNextPauseTimeAds = "pf_next_pause_time_ads";
    static constexpr const char* keyDailyReward = "pf_daily_reward";
    static constexpr const char* keyHourlyReward = "pf_hourly_reward";
    static constexpr const char* keyNextSpin = "pf_next_spin";
    static constexpr const char* keyWeekReward = "pf_week_reward_next_time";
    static constexpr const char* keyWeekRewardCount = "pf_week_reward_count";
    static constexpr const char* keyInventory = "pf_inventory";
    static constexpr const char* keyInventoryTheme = "pf_inventory_theme";
    static constexpr const char* keyStars = "pf_stars";
    static constexpr const char* keyDidPlayCount = "pf_did_play_count";
    static constexpr const char* keyCurrentLevel = "pf_current_level";
    static constexpr const char* keyUserGem = "pf_user_gem";
    static constexpr const char* keyDecoComplete = "pf_deco_complete";
    static constexpr const char* keyFirstPass = "FirstPass";
    static constexpr const char* keyGotRewards = "pf_got_rewards";
    static constexpr const char* keyTermsGDPR = "pf_terms_gdpr";
    static constexpr const char* keyRateItTime = "pf_RateItTime";
    static constexpr const char* keyExplainedBoosters = "pf_explained_boosters";

    // firstStartInventory: a JSON object of item key to the count a new player starts with.
    explicit ProfileAssistant(std::string firstStartInventory = "")
        : firstStartInventory(std::move(firstStartInventory)) {}

    UserProfile local_profile;
    std::string firstStartInventory;

    // Called once by the start-up flow: runs OnProfileStart.
    void ProfileStart();
    // Adds every starting item the inventory does not hold yet; counts present are never changed.
    void InventoryRefresh();
    // Adds value gems (negative to spend) and tells the quests the new total. Does not save.
    void IncreaseGem(int value);
    // The page system calls this after every page shown; the page name is not used.
    void TryToSaveProfile(const std::string& page);
    // Writes the profile after coins or items change outside a page change.
    void SaveUserInventory();
    // A new profile, every stored key deleted (settings and counters too), the new profile written.
    void ClearData();
    // Reloads the profile from the device and writes it back.
    void UnlockAllLevels();

protected:
    void Awake() override;

private:
    Routine OnProfileStart();
};
