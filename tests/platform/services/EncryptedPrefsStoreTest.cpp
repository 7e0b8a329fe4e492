#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>

#include "TempFolder.h"
#include "platform/services/EncryptedPrefsStore.h"

namespace {

using Store = EncryptedPrefsStore;

const std::string keyA(64, 'a');
const std::string keyB(64, 'b');

EncryptedPrefsOptions WithKey(const TempFolder& folder, const std::string& hex) {
    return {.folder = folder.path, .key = PrefsKey::FromHex(hex)};
}

// Two generations on disk: the previous one holds "gen" = "1", the current one "gen" = "2".
void WriteTwoGenerations(const TempFolder& folder) {
    Store store(WithKey(folder, keyA));
    store.Set("gen", "1");
    store.Flush();
    store.Set("gen", "2");
    store.Flush();
}

TEST(EncryptedPrefsStoreTest, KeysAndValuesRoundTripAndNeverAppearInTheFile) {
    TempFolder folder;
    const std::string binary("a\0b\xff\n", 5);
    {
        Store store({.folder = folder.path});
        EXPECT_EQ(store.source(), Store::Source::Nothing);
        store.Set("pf_inventory", R"({"coins":250})");
        store.Set("set_Music", "True");
        store.Set("", "");
        store.Set("odd", binary);
        store.Set("gone", "x");
        store.Delete("gone");
        store.Flush();
    }
    Store reopened({.folder = folder.path});
    EXPECT_EQ(reopened.source(), Store::Source::Current);
    EXPECT_EQ(reopened.Entries(),
              (std::map<std::string, std::string>{
                  {"", ""}, {"odd", binary}, {"pf_inventory", R"({"coins":250})"}, {"set_Music", "True"}}));
    EXPECT_FALSE(reopened.Has("gone"));
    EXPECT_EQ(reopened.Get("gone", "fallback"), "fallback");

    std::string file = folder.Read(Store::FileName);
    for (const char* plain : {"pf_", "inventory", "coins", "250", "set_Music", "True"})
        EXPECT_EQ(file.find(plain), std::string::npos) << plain;
}

TEST(EncryptedPrefsStoreTest, KeyFileIsOwnerOnlyAndASettingKeyNeedsNone) {
    TempFolder folder;
    EXPECT_FALSE(std::filesystem::exists(folder / Store::KeyFileName)) << "opening alone writes nothing";
    {
        Store store({.folder = folder.path});
        store.Set("k", "v");
        store.Flush();
    }
    struct stat info {};
    ASSERT_EQ(stat((folder / Store::KeyFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(PrefsKey::FromHex(folder.Read(Store::KeyFileName)));

    TempFolder other;
    Store store(WithKey(other, keyA));
    store.Set("k", "v");
    store.Flush();
    EXPECT_FALSE(std::filesystem::exists(other / Store::KeyFileName));
    EXPECT_EQ(Store(WithKey(other, keyA)).Get("k", ""), "v");
}

TEST(EncryptedPrefsStoreTest, KeySettingTextForms) {
    struct Case {
        std::string text;
        bool valid;
    };
    const std::string hex = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
    for (const Case& c : std::vector<Case>{{hex, true},
                                           {hex + "\n", true},
                                           {"  " + hex + " ", true},
                                           {hex.substr(1), false},
                                           {hex + "00", false},
                                           {hex.substr(0, 63) + "g", false},
                                           {"", false}}) {
        auto key = PrefsKey::FromHex(c.text);
        EXPECT_EQ(key.has_value(), c.valid) << c.text;
        if (key) {
            EXPECT_EQ(key->ToHex(), "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
        }
    }
}

TEST(EncryptedPrefsStoreTest, DamagedCurrentFileOpensThePreviousGeneration) {
    struct Damage {
        const char* name;
        std::function<std::string(std::string)> apply;
    };
    const std::vector<Damage> damages{
        {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"one byte short", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"empty", [](std::string) { return std::string(); }},
        {"sealed byte flipped", [](std::string b) { return b[b.size() - 20] ^= 1, b; }},
        {"nonce byte flipped", [](std::string b) { return b[8] ^= 1, b; }},
        {"header changed", [](std::string b) { return b[4] = 2, b; }},
        {"trailing byte", [](std::string b) { return b + "x"; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        WriteTwoGenerations(folder);
        folder.Write(Store::FileName, damage.apply(folder.Read(Store::FileName)));
        Store store(WithKey(folder, keyA));
        EXPECT_EQ(store.source(), Store::Source::Previous);
        EXPECT_EQ(store.Get("gen", ""), "1");
    }
}

TEST(EncryptedPrefsStoreTest, SavingAfterADamagedFileKeepsTheGoodPreviousGeneration) {
    TempFolder folder;
    WriteTwoGenerations(folder);
    folder.Write(Store::FileName, "garbage");
    {
        Store store(WithKey(folder, keyA));
        store.Set("gen", "3");
        store.Flush();
    }
    EXPECT_EQ(Store(WithKey(folder, keyA)).Get("gen", ""), "3");
    // The damaged file was replaced, not kept as the previous generation.
    folder.Write(Store::FileName, "garbage again");
    EXPECT_EQ(Store(WithKey(folder, keyA)).Get("gen", ""), "1");
}

TEST(EncryptedPrefsStoreTest, CrashBetweenTheTwoRenamesOpensThePreviousGeneration) {
    TempFolder folder;
    WriteTwoGenerations(folder);
    // What a crash after keeping the previous file and before the rename leaves behind.
    std::filesystem::rename(folder / Store::FileName, folder / Store::PreviousFileName);
    folder.Write(std::string(Store::FileName) + ".tmp", "half a write");
    Store store(WithKey(folder, keyA));
    EXPECT_EQ(store.source(), Store::Source::Previous);
    EXPECT_EQ(store.Get("gen", ""), "2");
    store.Set("gen", "3");
    store.Flush();
    EXPECT_EQ(Store(WithKey(folder, keyA)).Get("gen", ""), "3");
    folder.Write(Store::FileName, "");
    EXPECT_EQ(Store(WithKey(folder, keyA)).Get("gen", ""), "2");
}

TEST(EncryptedPrefsStoreTest, AWrongKeyStartsEmptyAndNeverOverwritesTheGoodFiles) {
    TempFolder folder;
    WriteTwoGenerations(folder);
    {
        Store wrong(WithKey(folder, keyB));
        EXPECT_EQ(wrong.source(), Store::Source::Unreadable);
        EXPECT_TRUE(wrong.Entries().empty());
        for (int i = 0; i < 3; ++i) {
            wrong.Set("gen", "new player");
            wrong.Flush();
        }
    }
    EXPECT_EQ(Store(WithKey(folder, keyB)).Get("gen", ""), "new player");
    {
        Store another(WithKey(folder, std::string(64, 'c')));  // a second wrong key on top
        another.Flush();
    }
    EXPECT_TRUE(
        std::filesystem::exists(folder / (std::string(Store::FileName) + Store::UnreadableSuffix + ".2")));
    // The player's files are still there, set aside, and open with the right key.
    for (const char* name : {Store::FileName, Store::PreviousFileName})
        std::filesystem::rename(folder / (std::string(name) + Store::UnreadableSuffix), folder / name);
    EXPECT_EQ(Store(WithKey(folder, keyA)).Get("gen", ""), "2");
}

TEST(EncryptedPrefsStoreTest, DamagedKeyFileIsSetAsideAndReplaced) {
    TempFolder folder;
    {
        Store store({.folder = folder.path});
        store.Set("gen", "1");
        store.Flush();
    }
    folder.Write(Store::KeyFileName, "not a key\n");
    {
        Store store({.folder = folder.path});
        EXPECT_EQ(store.source(), Store::Source::Unreadable);
        store.Set("gen", "fresh");
        store.Flush();
    }
    EXPECT_EQ(folder.Read(std::string(Store::KeyFileName) + Store::UnreadableSuffix), "not a key\n");
    EXPECT_EQ(Store({.folder = folder.path}).Get("gen", ""), "fresh");
    EXPECT_TRUE(std::filesystem::exists(folder / (std::string(Store::FileName) + Store::UnreadableSuffix)));
}

// A store file that is there but cannot be read is not damage: the store opens nothing, says
// which file and why, and never writes, so neither that file nor a good generation beside it is
// renamed or replaced.
TEST(EncryptedPrefsStoreTest, AFileThatCannotBeReadIsLeftAsItIsAndNothingIsWritten) {
    for (const char* blocked : {Store::KeyFileName, Store::FileName, Store::PreviousFileName}) {
        SCOPED_TRACE(blocked);
        TempFolder folder;
        {
            Store store({.folder = folder.path});
            store.Set("gen", "1");
            store.Flush();
            store.Set("gen", "2");
            store.Flush();
        }
        const std::string name = std::string(blocked) + ".moved";
        std::filesystem::rename(folder / blocked, folder / name);
        std::filesystem::create_directory(folder / blocked);  // a folder where the file should be
        std::map<std::string, std::string> before;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            before[entry.path().filename()] =
                entry.is_directory() ? "folder" : folder.Read(entry.path().filename());

        Store store({.folder = folder.path});
        EXPECT_EQ(store.source(), Store::Source::Blocked);
        EXPECT_EQ(store.readError(), "cannot read " + (folder / blocked).string() + ": Is a directory");
        EXPECT_TRUE(store.Entries().empty());
        store.Set("gen", "new player");
        store.Flush();
        EXPECT_EQ(store.SaveProblem(), store.readError());

        std::map<std::string, std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            after[entry.path().filename()] =
                entry.is_directory() ? "folder" : folder.Read(entry.path().filename());
        EXPECT_EQ(after, before);
        std::filesystem::remove(folder / blocked);
        std::filesystem::rename(folder / name, folder / blocked);
        EXPECT_EQ(Store({.folder = folder.path}).Get("gen", ""), "2");
    }
}

// Every recovery says what it recovered from and where the file that did not open is kept, and
// the first save keeps that file there.
TEST(EncryptedPrefsStoreTest, ARecoveryNamesWhereTheFileThatDidNotOpenIsKept) {
    {
        TempFolder folder;
        WriteTwoGenerations(folder);
        folder.Write(Store::FileName, "garbage");
        Store store(WithKey(folder, keyA));
        EXPECT_EQ(store.source(), Store::Source::Previous);
        const std::string kept = (folder / Store::FileName).string() + Store::UnreadableSuffix;
        EXPECT_NE(store.recoveryNotice().find("play goes on from the save before it"), std::string::npos);
        EXPECT_NE(store.recoveryNotice().find("is kept as " + kept), std::string::npos)
            << store.recoveryNotice();
        store.Flush();
        EXPECT_EQ(folder.Read(std::string(Store::FileName) + Store::UnreadableSuffix), "garbage");
        EXPECT_EQ(Store(WithKey(folder, keyA)).recoveryNotice(), "") << "an ordinary open announces nothing";
    }
    {
        TempFolder folder;
        WriteTwoGenerations(folder);
        folder.Write(std::string(Store::FileName) + Store::UnreadableSuffix, "an earlier case");
        Store store(WithKey(folder, keyB));
        EXPECT_EQ(store.source(), Store::Source::Unreadable);
        const std::string notice = store.recoveryNotice();
        EXPECT_NE(notice.find("a new profile starts"), std::string::npos) << notice;
        EXPECT_NE(notice.find((folder / Store::FileName).string() + " is kept as " +
                              (folder / Store::FileName).string() + Store::UnreadableSuffix + ".2"),
                  std::string::npos)
            << notice;
        EXPECT_NE(notice.find((folder / Store::PreviousFileName).string() + Store::UnreadableSuffix),
                  std::string::npos)
            << notice;
    }
}

TEST(EncryptedPrefsStoreTest, AFailedWriteSaysWhyUntilAWriteSucceeds) {
    TempFolder folder;
    Store store({.folder = folder.path / "gone"});
    store.Set("k", "v");
    store.Flush();
    EXPECT_NE(store.SaveProblem().find("No such file or directory"), std::string::npos)
        << store.SaveProblem();
    std::filesystem::create_directory(folder / "gone");
    store.Flush();
    EXPECT_EQ(store.SaveProblem(), "");
    EXPECT_EQ(Store({.folder = folder.path / "gone"}).Get("k", ""), "v");
}

TEST(EncryptedPrefsStoreTest, EveryWriteUsesAFreshNonce) {
    TempFolder folder;
    Store store(WithKey(folder, keyA));
    store.Set("same", "data");
    store.Flush();
    std::string first = folder.Read(Store::FileName);
    store.Flush();
    std::string second = folder.Read(Store::FileName);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
    EXPECT_EQ(folder.Read(Store::PreviousFileName), first);
}

TEST(EncryptedPrefsStoreTest, DeleteAllIsWrittenLikeAnyOtherChange) {
    TempFolder folder;
    WriteTwoGenerations(folder);
    {
        Store store(WithKey(folder, keyA));
        store.DeleteAll();
        store.Flush();
    }
    Store store(WithKey(folder, keyA));
    EXPECT_EQ(store.source(), Store::Source::Current);
    EXPECT_TRUE(store.Entries().empty());
}

}  // namespace
