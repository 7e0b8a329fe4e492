#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/services/EncryptedPrefsStore.h"

namespace {

struct Outcome {
    int exitCode;
    std::string output;
};

// Runs the game's executable with the data folder and extra arguments (our own paths only).
Outcome Quorlin(const TempFolder& folder, const std::string& environment = "") {
    std::string command = "env -u QUORLIN_PREFS_KEY " + environment +
                          " " QUORLIN_BINARY_DIR "/quorlin --data-dir '" + folder.path.string() +
                          "' --dump-prefs 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(DumpPrefsTest, PrintsTheDecryptedStoreAsOneJsonObject) {
    TempFolder folder;
    EXPECT_EQ(Quorlin(folder).output, "{}\n");
    EXPECT_FALSE(std::filesystem::exists(folder / EncryptedPrefsStore::KeyFileName));
    {
        EncryptedPrefsStore store({.folder = folder.path});
        store.Set("pf_current_level", "12");
        store.Set("pf_inventory", R"({"coins":3})");
        store.Flush();
    }
    Outcome result = Quorlin(folder);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(result.output),
              (nlohmann::json{{"pf_current_level", "12"}, {"pf_inventory", R"({"coins":3})"}}));

    // A wrong key cannot read it, and says so instead of printing an empty store.
    EXPECT_EQ(Quorlin(folder, "QUORLIN_PREFS_KEY=" + std::string(64, '0')).exitCode, 1);
    EXPECT_EQ(Quorlin(folder, "QUORLIN_PREFS_KEY=short").exitCode, 2);
}

TEST(DumpPrefsTest, TheKeySettingReplacesTheKeyFile) {
    TempFolder folder;
    const std::string hex(64, '7');
    {
        EncryptedPrefsStore store({.folder = folder.path, .key = PrefsKey::FromHex(hex)});
        store.Set("set_Music", "False");
        store.Flush();
    }
    Outcome result = Quorlin(folder, "QUORLIN_PREFS_KEY=" + hex);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "{\"set_Music\":\"False\"}\n");
    EXPECT_EQ(Quorlin(folder).exitCode, 1);
}

}  // namespace
