#pragma once
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/DateTime.h"

// The player's saved state. One live instance, the local_profile of the scene's ProfileAssistant
// (GameContext::profile); every subsystem changes it in memory and ProfileAssistant writes it to
// the device.
class UserProfile {
public:
    DateTime lastSave;      // the latest save; the next save stores it under "pf_last_save"
    int current_level = 1;  // the highest unlocked level, from 1
    int agree_terms_version = 0;
    int week_reward_count = 0;  // 0..6 in the weekly bonus cycle
    DateTime next_pause_time_ads;
    DateTime daily_raward;                                // next time the daily bonus is available
    DateTime hourly_reward;                               // next time the hourly bonus is available
    DateTime next_spin;                                   // next time the spin wheel turns
    DateTime week_reward;                                 // next time the weekly bonus is available
    DateTime rateit_time;                                 // next time the rating prompt may show
    std::map<std::string, std::vector<int>> got_rewards;  // "daily", "hourly": indexes given this cycle
    std::map<std::string, int> inventory;                 // item key ("coins", "hint", ...) to count
    std::map<std::string, std::vector<std::string>> inventory_theme;  // "theme_bg", "theme_tile": owned names
    std::map<int, int> stars;                                         // level number to best star count
    std::map<int, int> did_play_count;                                // level number to plays started
    std::vector<std::string> explained_boosters;  // item keys of the boosters whose unlock was explained
    // Completed decoration quest ids (value 0). The quest data keeps a reference to this map; it
    // stays valid for the life of the profile object, also when a new profile is assigned to it.
    std::map<int, int> deco_complete;
    int user_gem = 0;
    std::string name, email;  // kept in memory only

    // The count of an item; an absent key is first added with 0. Counts are not bounded below:
    // callers check before spending.
    int& operator[](const std::string& index) { return inventory[index]; }

    int GetStars(int level_number) const;
    void SetStars(int level_number, int value);
    int GetAllStars() const;
    int GetDidPlayCount(int level_number) const;
    // Adds value to the level's play count.
    void SetDidPlayCount(int level_number, int value);

    bool IsThemeBG(const std::string& bg) const;
    bool IsThemeTile(const std::string& tile) const;
    void SetThemeBG(const std::string& bg);
    void SetThemeTile(const std::string& tile);

    // The next reward index of the "daily" or "hourly" table: each index once per cycle, in random
    // order. Any other key, or a table without entries, gives 0 and records nothing. With a limit,
    // only the first limit entries take part (the wheel shows eight).
    int GetRewardTarget(const std::string& key, int limit = std::numeric_limits<int>::max());

    // Accepts the terms version the server announces now.
    void AgreeTerms();

    // Two episodes of twenty levels per stage: levels 1 to 40 are stage 0.
    int CurrentStage() const { return (current_level - 1) / 40; }

private:
    static constexpr const char* theme_bg = "theme_bg";
    static constexpr const char* theme_tile = "theme_tile";
    bool HasTheme(const char* kind, const std::string& themeName) const;
    void AddTheme(const char* kind, const std::string& themeName);
};
