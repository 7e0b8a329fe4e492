#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/PreferenceStore.h"

// The typed gateway to the preference store; every stored value of the game passes through it as
// text: ints in decimal, bools as "True" or "False", strings unchanged.
class TarselPrefs {
public:
    // The store every call goes to; the scene installs the device's. Until then, and after every
    // engine reset, a fresh store in memory.
    static void Use(std::shared_ptr<PreferenceStore> store);
    static PreferenceStore& store();

    static void SetInt(const std::string& key, int value);
    static void SetBool(const std::string& key, bool value);
    static void SetString(const std::string& key, const std::string& value);

    // The default when the key is absent; stored text that does not parse reads as 0 or false.
    static int GetInt(const std::string& key, int defaultvalue);
    static bool GetBool(const std::string& key, bool defaultvalue);
    static float GetFloat(const std::string& key, float defaultvalue);
    static std::string GetString(const std::string& key, const std::string& defaultvalue);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Flushes the store to the device.
    static void Save();
    // Called with the store's reason when a save stops reaching the device (once, until saving
    // works again); play goes on with the changes in memory.
    static std::vector<std::function<void(const std::string&)>> onSaveProblem;
    // The problem of the last save, for those who listen only later; empty while saves work.
    static const std::string& saveProblem();
};
