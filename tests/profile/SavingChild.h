#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <memory>

#include "platform/services/EncryptedPrefsStore.h"
#include "profile/TarselPrefs.h"
#include "profile/UserProfileUtils.h"

// A process that saves the profile over and over, to be killed at a random moment. Generation g
// puts g into every field, so a profile read back is whole exactly when all its fields agree.
namespace SavingChild {

constexpr int Levels = 300;  // enough entries that a save takes a while

inline void Fill(UserProfile& profile, int g) {
    profile.current_level = g;
    profile.user_gem = g;
    profile.week_reward_count = g % 7;
    profile["coins"] = g;
    profile.daily_raward = DateTime(int64_t{g} * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
    for (int level = 1; level <= Levels; ++level) {
        profile.stars[level] = g;
        profile.did_play_count[level] = g;
    }
    profile.got_rewards["daily"] = {g};
    profile.deco_complete = {{g, 0}};
}

// The generation of a whole profile, or -1 when its fields disagree.
inline int WholeGeneration(const UserProfile& profile) {
    int g = profile.current_level;
    UserProfile expected;
    Fill(expected, g);
    bool whole = profile.user_gem == g && profile.week_reward_count == expected.week_reward_count &&
                 profile.inventory == expected.inventory && profile.daily_raward == expected.daily_raward &&
                 profile.stars == expected.stars && profile.did_play_count == expected.did_play_count &&
                 profile.got_rewards == expected.got_rewards &&
                 profile.deco_complete == expected.deco_complete;
    return whole ? g : -1;
}

inline UserProfile Load(const std::filesystem::path& folder, EncryptedPrefsStore::Source* source = nullptr) {
    auto store = std::make_shared<EncryptedPrefsStore>(EncryptedPrefsOptions{.folder = folder});
    if (source) *source = store->source();
    TarselPrefs::Use(store);
    return UserProfileUtils::ReadProfileFromDevice();
}

// Forks a child that loads the profile and saves generation after generation, writing each
// generation number to reportFd once its save has returned. Never returns in the child.
inline pid_t Start(const std::filesystem::path& folder, int reportFd) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    UserProfile profile = Load(folder);
    for (int g = profile.current_level + 1; g < 1'000'000; ++g) {
        Fill(profile, g);
        UserProfileUtils::WriteProfileOnDevice(profile);
        if (write(reportFd, &g, sizeof g) != sizeof g) break;
    }
    _exit(0);
}

}  // namespace SavingChild
