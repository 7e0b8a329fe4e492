/*
 * Damages real saves on disk, by killing a saving process or by altering the file, and checks that
 * a whole profile still loads. SavingChild numbers the saves, so a mixed profile shows as -1.
 * SavingChild::Load also installs the store for its folder, so it must come before
 * WriteProfileOnDevice even where its result is unused.
 */
#include <fcntl.h>

#include <random>

#include "EngineFixture.h"
#include "SavingChild.h"
#include "TempFolder.h"
#include "profile/ProfileAssistant.h"

namespace {

using ProfileCrashTest = EngineTest;

// A save killed at any moment leaves the last finished save or the one under way, never a mix.
TEST_F(ProfileCrashTest, EveryLoadAfterAKillIsAWholeProfileOldOrNew) {
    TempFolder folder;
    {
        UserProfile first;
        SavingChild::Fill(first, 1);
        SavingChild::Load(folder.path);
        UserProfileUtils::WriteProfileOnDevice(first);
    }
    std::mt19937 random(20261223);
    int lastSeen = 1;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t child = SavingChild::Start(folder.path, report[1]);
        ASSERT_GT(child, 0);
        // With the parent's copy of the write end open, the draining loop below would never reach
        // end of file.
        close(report[1]);
        int finished = 0;
        // Blocks until the child has finished one save, so the kill falls at some later moment.
        ASSERT_EQ(read(report[0], &finished, sizeof finished), static_cast<ssize_t>(sizeof finished));
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (int g = 0; read(report[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g);) finished = g;
        close(report[0]);

        EncryptedPrefsStore::Source source{};
        int g = SavingChild::WholeGeneration(SavingChild::Load(folder.path, &source));
        EXPECT_TRUE(source == EncryptedPrefsStore::Source::Current ||
                    source == EncryptedPrefsStore::Source::Previous);
        // The kill can fall between a save landing and its number reaching the pipe: with 12
        // reported, 12 and 13 are both right.
        EXPECT_TRUE(g == finished || g == finished + 1)
            << "loaded " << g << ", last finished save " << finished;
        EXPECT_GE(g, lastSeen);
        lastSeen = g;
    }
}

TEST_F(ProfileCrashTest, TamperedOrTruncatedStoreStartsTheGameWithThePreviousGeneration) {
    struct Damage {
        const char* name;
        std::function<std::string(std::string)> apply;
    };
    // The second change flips one bit of the middle byte; the comma then returns the altered copy.
    const std::vector<Damage> damages{
        {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"tampered", [](std::string b) { return b[b.size() / 2] ^= 0x40, b; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        // Saving 5 and then 6 leaves 6 in the current file and 5 behind it, so damaging the
        // current file must bring back 5.
        for (int g : {5, 6}) {
            UserProfile profile;
            SavingChild::Fill(profile, g);
            SavingChild::Load(folder.path);
            UserProfileUtils::WriteProfileOnDevice(profile);
        }
        folder.Write(EncryptedPrefsStore::FileName, damage.apply(folder.Read(EncryptedPrefsStore::FileName)));

        TarselPrefs::Use(std::make_shared<EncryptedPrefsStore>(EncryptedPrefsOptions{.folder = folder.path}));
        auto* assistant = GameObject::Create("ProfileAssistant")->AddComponent<ProfileAssistant>();
        EXPECT_EQ(SavingChild::WholeGeneration(assistant->local_profile), 5);
        // Playing on saves over the damaged file; the good generation stays behind it.
        assistant->local_profile.current_level = 7;
        assistant->TryToSaveProfile("MainUI");
        EXPECT_EQ(SavingChild::Load(folder.path).current_level, 7);
        // Emptying the new file too shows that saving 7 did not push the damaged file over
        // generation 5.
        folder.Write(EncryptedPrefsStore::FileName, "");
        EXPECT_EQ(SavingChild::WholeGeneration(SavingChild::Load(folder.path)), 5);
        GameObject::Destroy(assistant->gameObject);
        run.RunFrames(1);
    }
}

}  // namespace
