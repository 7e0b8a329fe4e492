#pragma once
// Small episodes in temporary folders: a shipped content folder (the resources root) and the
// player's data folder, both put back as they were at the end.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/engine/Resources.h"

namespace episodes {

// Every level of a version has this time limit, so a level tells which version it came from.
inline int LimitOf(int version) {
    return 100 + version;
}

// Episode ep, version version: its twenty levels of three tiles in a row.
inline std::string Text(int ep, int version) {
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 1; i <= 20; ++i) {
        nlohmann::json slots = nlohmann::json::array();
        for (int x = 0; x < 3; ++x) slots.push_back({{"x", x}, {"y", 0}, {"f", 0}});
        levels.push_back({{"number", 20 * (ep - 1) + i},
                          {"width", 3},
                          {"height", 1},
                          {"floors", 1},
                          {"color_count", 1},
                          {"tutorial", "NONE"},
                          {"limittime", LimitOf(version)},
                          {"slot", slots}});
    }
    return nlohmann::json{{"version", version}, {"levels", levels}}.dump();
}

inline std::string Key(int ep) {
    char key[16];
    std::snprintf(key, sizeof key, "ep_%04d", ep);
    return key;
}

class Folders {
public:
    TempFolder data, shipped;

    Folders()
        : previousRoot(Resources::root()),
          previousData(Application::persistentDataPath()),
          previousCache(Application::temporaryCachePath()) {
        std::filesystem::create_directories(shipped.path / "ep");
        Resources::SetRoot(shipped.path);
        Application::UseDataDir(data.path);
    }
    ~Folders() {
        Resources::SetRoot(previousRoot);
        Application::SetDataFolders(previousData, previousCache);
    }

    void Ship(int ep, int version) const { shipped.Write("ep/" + Key(ep) + ".json", Text(ep, version)); }
    void ShipList(const nlohmann::json& list) const { shipped.Write("ep/ep_version.json", list.dump()); }
    void Cache(int ep, const std::string& text) const { data.Write(Key(ep) + ".txt", text); }
    std::string Cached(int ep) const { return data.Read(Key(ep) + ".txt"); }
    bool HasCache(int ep) const { return std::filesystem::exists(data.path / (Key(ep) + ".txt")); }

private:
    std::filesystem::path previousRoot, previousData, previousCache;
};

}  // namespace episodes
