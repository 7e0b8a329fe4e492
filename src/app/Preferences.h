#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/services/EncryptedPrefsStore.h"

// The player's preference store in the data folder, sealed with the key from QUORLIN_PREFS_KEY
// (64 hexadecimal digits) when that is set, else with the key file beside the store. A malformed
// QUORLIN_PREFS_KEY ends the program with exit code 2 rather than sealing the data with another key.
std::shared_ptr<EncryptedPrefsStore> OpenPreferenceStore();

// --dump-prefs: prints the decrypted store as one JSON object of key to stored text ("{}" when
// there is no store yet; a missing data folder is not made). Returns the exit code: 0, or 1 when
// store files exist but none opens or one cannot be read.
int DumpPrefs();

// Makes the data folder and installs the preference store for the game. A folder that cannot be
// used or a store file that cannot be read is one line on stderr and the exit code 1 (nothing is
// changed on disk). A store that recovered from a damaged save says so on stderr and in notice.
std::optional<int> OpenGameStore(std::string& notice);
