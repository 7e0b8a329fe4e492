#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "TempFolder.h"
#include "app/SaveNotices.h"
#include "app/Scene.h"
#include "platform/engine/Text.h"
#include "platform/services/EncryptedPrefsStore.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/UIAssistant.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode;
    std::string errors;  // what the game wrote on stderr
};

// Runs the game headless on the folder; with asOtherUser, as an unprivileged user that owns the
// folder, since permissions do not stop root. errors holds stdout too when andStdout.
Outcome Quorlin(const fs::path& dataDir, const std::string& args, bool asOtherUser = false,
                bool andStdout = false) {
    // No settings of the machine's player: the other user could not read them anyway.
    std::string prefix = "env -u QUORLIN_PREFS_KEY XDG_CONFIG_HOME=/nonexistent ";
    if (asOtherUser && geteuid() == 0) prefix += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    std::string command = prefix + QUORLIN_BINARY_DIR "/quorlin --headless --data-dir '" + dataDir.string() +
                          "' " + args + (andStdout ? " 2>&1" : " 2>&1 >/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    std::string errors;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) errors.append(buffer.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}

// A player's folder: the key file and two generations, the newer at level 7.
void SavedGame(const fs::path& folder) {
    EncryptedPrefsStore store({.folder = folder});
    store.Set(ProfileAssistant::keyCurrentLevel, "6");
    store.Set(ProfileAssistant::keyFirstPass, "2");
    store.Flush();
    store.Set(ProfileAssistant::keyCurrentLevel, "7");
    store.Flush();
}

// The files of the saved game (the lock file a start makes beside them is no part of it).
std::map<std::string, std::string> Contents(const TempFolder& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path, error))
        if (entry.path().filename() != "quorlin.lock")
            files[fs::relative(entry.path(), folder.path)] =
                entry.is_directory() ? "folder" : folder.Read(fs::relative(entry.path(), folder.path));
    return files;
}

// A data folder or a save file that cannot be read ends the start in one line and exit code 1,
// with every file left as it was: nothing renamed aside, nothing saved over it.
TEST(SaveStoreStart, AFolderOrFileThatCannotBeReadEndsInOneLineAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(TempFolder&)> spoil;
        bool permission;  // the fault is a permission, so the game runs as its folder's owner
        const char* says;
    };
    const Case cases[] = {
        {"prefs.bin is a folder",
         [](TempFolder& f) {
             fs::remove(f / "prefs.bin");
             fs::create_directory(f / "prefs.bin");
         },
         false, "prefs.bin: Is a directory"},
        {"prefs.key is a folder",
         [](TempFolder& f) {
             fs::remove(f / "prefs.key");
             fs::create_directory(f / "prefs.key");
         },
         false, "prefs.key: Is a directory"},
        {"prefs.key unreadable", [](TempFolder& f) { fs::permissions(f / "prefs.key", fs::perms::none); },
         true, "prefs.key: Permission denied"},
        {"prefs.bin unreadable", [](TempFolder& f) { fs::permissions(f / "prefs.bin", fs::perms::none); },
         true, "prefs.bin: Permission denied"},
        {"data folder unreadable", [](TempFolder& f) { fs::permissions(f.path, fs::perms::owner_write); },
         true, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        SavedGame(folder.path);
        const auto before = Contents(folder);
        if (c.permission && geteuid() == 0) {
            ASSERT_EQ(chown(folder.path.c_str(), 65534, 65534), 0);
            for (const auto& entry : fs::directory_iterator(folder.path))
                ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
        }
        c.spoil(folder);
        Outcome outcome = Quorlin(folder.path, "--frames 5", c.permission);
        fs::permissions(folder.path, fs::perms::owner_all);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.says), std::string::npos) << outcome.errors;
        if (std::string(c.name).find("folder") == std::string::npos) {
            fs::permissions(folder / "prefs.key", fs::perms::owner_read | fs::perms::owner_write);
            fs::permissions(folder / "prefs.bin", fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(Contents(folder), before);
        }
    }

    TempFolder parent;
    parent.Write("file", "not a folder");
    Outcome outcome = Quorlin(parent / "file", "--frames 5");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.errors, "quorlin: " + (parent / "file").string() + " is not a folder\n");
    EXPECT_EQ(Quorlin(parent / "file" / "below", "--frames 5").exitCode, 1);
    EXPECT_EQ(parent.Read("file"), "not a folder");
}

// Without a window, a save that fails ends the run with its reason and exit code 1, before the
// built-in player reports a level it did not play or cannot find the next one.
TEST(SaveStoreStart, ASaveThatFailsEndsAHeadlessRunWithItsReason) {
    TempFolder folder;
    SavedGame(folder.path);
    const auto before = Contents(folder);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(folder.path.c_str(), 65534, 65534), 0);
        for (const auto& entry : fs::directory_iterator(folder.path))
            ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
    }
    fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec);  // a read-only folder
    Outcome outcome = Quorlin(folder.path, "--autoplay 2", true, true);
    fs::permissions(folder.path, fs::perms::owner_all);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("the game cannot be saved: cannot write " + folder.path.string()),
              std::string::npos)
        << outcome.errors;
    EXPECT_NE(outcome.errors.find("Permission denied\n"), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("\"result\""), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("no level to play"), std::string::npos) << outcome.errors;
    EXPECT_EQ(Contents(folder), before);
}

TEST(SaveStoreStart, ARecoveryIsOneLineOnStderrAndTheDamagedFileIsKept) {
    TempFolder folder;
    SavedGame(folder.path);
    folder.Write("prefs.bin", "damaged");
    Outcome outcome = Quorlin(folder.path, "--frames 120");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, "quorlin: the newest save " + (folder / "prefs.bin").string() +
                                  " did not open; play goes on from the save before it; " +
                                  (folder / "prefs.bin").string() + " is kept as " +
                                  (folder / "prefs.bin.unreadable").string() + "\n");
    EXPECT_EQ(folder.Read("prefs.bin.unreadable"), "damaged");
    EXPECT_EQ(EncryptedPrefsStore({.folder = folder.path}).Get(ProfileAssistant::keyCurrentLevel, ""), "6");
}

TEST(SaveStoreStart, DumpingAMissingFolderMakesNoFolder) {
    TempFolder parent;
    std::string command = "env -u QUORLIN_PREFS_KEY " QUORLIN_BINARY_DIR
                          "/quorlin --dump-prefs --data-dir '" +
                          (parent / "new").string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 64> buffer{};
    std::string out(buffer.data(), fread(buffer.data(), 1, buffer.size(), pipe));
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(out, "{}\n");
    EXPECT_FALSE(fs::exists(parent / "new"));
}

// The player sees the recovery of the start, and saves that stop working, in the "SaveNotice" popup.
class SaveNoticeTest : public EngineTest {
protected:
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    static std::string Message() {
        return TestScene().pages->gameObject->Find("SaveNotice/Window/Message")->GetComponent<Text>()->text;
    }
};

TEST_F(SaveNoticeTest, ARecoveredSaveIsAnnouncedOnceTheFirstPageIsUp) {
    AnnounceSaveRecovery(
        "the newest save /x/prefs.bin did not open; /x/prefs.bin is kept as /x/prefs.bin.unreadable");
    BuildScene();
    ASSERT_TRUE(run.RunUntil([] { return Page() == "SaveNotice"; }, 15));
    EXPECT_NE(Message().find("/x/prefs.bin.unreadable"), std::string::npos) << Message();
    run.RunFor(1);
    TestScene().pages->ShowPreviousPage();
    ASSERT_TRUE(run.RunUntil([] { return Page() != "SaveNotice"; }, 2));
    run.RunFor(3);
    EXPECT_NE(Page(), "SaveNotice") << "told once";
}

TEST_F(SaveNoticeTest, PlayGoesOnWhenSavesFailAndThePlayerIsTold) {
    auto store = std::make_shared<MemoryPrefsStore>();
    store->saveProblem = "cannot write /x/prefs.bin.tmp: No space left on device";
    TarselPrefs::Use(store);
    BuildScene();
    ASSERT_TRUE(run.RunUntil([] { return Page() == "SaveNotice"; }, 15));
    EXPECT_EQ(Message(), "Your progress is not being saved: " + store->saveProblem + ".");
    EXPECT_GT(store->flushCount, 0);
}

}  // namespace
