/*
 * Opens the encrypted preference store for two uses, the support dump and the game itself. Both
 * take their key through OpenPreferenceStore but differ in what they accept: the dump refuses a
 * store that is blocked or unreadable, while the game stops only for a blocked one and passes on
 * any recovery notice.
 */
#include "app/Preferences.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cloud/CloudClient.h"
#include "platform/engine/Resources.h"
#include "profile/TarselPrefs.h"

std::shared_ptr<EncryptedPrefsStore> OpenPreferenceStore() {
    EncryptedPrefsOptions options{.folder = Application::persistentDataLocation()};
    // A variable that is set but empty counts as not set.
    if (const char* setting = std::getenv("QUORLIN_PREFS_KEY"); setting && *setting) {
        options.key = PrefsKey::FromHex(setting);
        if (!options.key) {
            std::fputs("quorlin: QUORLIN_PREFS_KEY must be 64 hexadecimal digits\n", stderr);
            std::exit(2);
        }
    }
    return std::make_shared<EncryptedPrefsStore>(std::move(options));
}

int DumpPrefs() {
    std::error_code missing;
    // An error while looking at the folder is not the same as its absence: it falls through to
    // opening the store, so a folder that cannot be examined is not reported as empty.
    if (!std::filesystem::exists(Application::persistentDataLocation(), missing) && !missing) {
        std::puts("{}");  // nothing stored yet, and a dump makes nothing
        return 0;
    }
    auto store = OpenPreferenceStore();
    if (store->source() == EncryptedPrefsStore::Source::Blocked) {
        std::fprintf(stderr, "quorlin: %s\n", store->readError().c_str());
        return 1;
    }
    if (store->source() == EncryptedPrefsStore::Source::Unreadable) {
        std::fputs("quorlin: the preference store cannot be opened (wrong key or damaged files)\n", stderr);
        return 1;
    }
    nlohmann::json dump = nlohmann::json::object();
    // The cloud token is a secret like a password: a support dump shows only that there is one.
    for (auto& [key, value] : store->Entries()) dump[key] = key == CloudClient::keyToken ? "(hidden)" : value;
    // Prints on one line; text that is not valid UTF-8 gets replacement characters, where the
    // default handler would throw.
    std::puts(dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return 0;
}

// An empty result means the game may go on; a value is the exit code to end with.
std::optional<int> OpenGameStore(std::string& notice) {
    if (std::string problem = Application::PrepareDataFolder(); !problem.empty()) {
        std::fprintf(stderr, "quorlin: %s\n", problem.c_str());
        return 1;
    }
    auto store = OpenPreferenceStore();
    if (store->source() == EncryptedPrefsStore::Source::Blocked) {
        std::fprintf(stderr, "quorlin: %s; the saved game is left as it is\n", store->readError().c_str());
        return 1;
    }
    // Read before the store is moved into TarselPrefs below.
    notice = store->recoveryNotice();
    if (!notice.empty()) std::fprintf(stderr, "quorlin: %s\n", notice.c_str());
    TarselPrefs::Use(std::move(store));
    return std::nullopt;
}
