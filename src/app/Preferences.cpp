#include "app/Preferences.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"

std::shared_ptr<EncryptedPrefsStore> OpenPreferenceStore() {
    EncryptedPrefsOptions options{.folder = Application::persistentDataPath()};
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
    auto store = OpenPreferenceStore();
    if (store->source() == EncryptedPrefsStore::Source::Unreadable) {
        std::fputs("quorlin: the preference store cannot be opened (wrong key or damaged files)\n", stderr);
        return 1;
    }
    nlohmann::json dump = nlohmann::json::object();
    for (auto& [key, value] : store->Entries()) dump[key] = value;
    std::puts(dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return 0;
}
