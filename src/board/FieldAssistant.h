#pragma once
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/Field.h"
#include "board/LevelBalance.h"
#include "board/LevelProfile.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "utils/GameContext.h"

// A level record read into a profile, or why it could not be read.
struct LevelRecordRead {
    std::optional<LevelProfile> profile;
    std::string error;  // empty when profile holds the level
};

// Builds and removes the board of the level being played.
class FieldAssistant : public Component {
public:
    static FieldAssistant* main;

    // A stage's load shows the context's busy panel when asked to.
    explicit FieldAssistant(const GameContext& game) : game(game) {}

    Field field;
    // Tiles per colour by level, indexed by (level - 1) mod its length.
    std::vector<int> levelBalance{defaultLevelBalance.begin(), defaultLevelBalance.end()};

    // Reads one level record. Integers may be JSON numbers or strings of digits; a tile entry
    // without all of "x", "y" and "f", or with one of them -1, is dropped. A value that is not an
    // integer where one is expected, or a "slot" that is not an array of objects, makes the
    // record unreadable.
    static LevelRecordRead JsonToLevelProfile(const nlohmann::json& record);

    // Starts the level of LevelProfile::main: empties the tray, builds the board, starts play.
    void StartLevel();

    // Episodes: twenty levels each, two to a stage; one stage's levels are in Level::all at a time.
    static constexpr int countEpisodePerStage = 2, countLevelsPerEpisode = 20;
    std::map<std::string, int> episodever;  // the version list: episode key to current version
    int countLoadedEpisodes = 0;
    bool lastStage = false;  // the last load found the end of the available levels
    // The version list was read: the levels it holds, which the map shows; the last count, for a
    // map built later.
    Signal<int> levelsListed;
    std::optional<int> listedLevels;
    std::string contentBaseUrl;  // the content server; empty keeps the game offline
    // A moment on the HTTP client's clock by which downloads end (the start-up's network deadline).
    std::optional<double> downloadDeadline;

    // What a version list may name: episodes 1 to maxEpisodes by their key, versions 0 to
    // maxEpisodeVersion. A list from outside holds anything; the rest of it is left out.
    static constexpr int maxEpisodes = 500, maxEpisodeVersion = 9999;
    // The largest episode taken from the server or the cache (the shipped ones are under 100 KB),
    // and the largest stored version list (500 short entries).
    static constexpr size_t maxEpisodeBytes = 4u << 20, maxVersionListBytes = 256u << 10;

    static int GetStage(int level);
    static std::string EpisodeKey(int ep);
    // The episode number of a key in the form EpisodeKey gives, within 1 to maxEpisodes; none else.
    static std::optional<int> EpisodeNumber(const std::string& key);
    // Reads the version list: the stored one, else the shipped one.
    void LoadLocalEpiversion();
    // Merges a version list received from the remote configuration and stores it.
    void UpdateEpisodeVer(const std::string& data);
    // Loads the levels of a stage (the stage before, when it does not exist); the caller waits.
    RoutineHandle LoadEpisode(int stage, bool showLoading);
    int loadedStage() const { return currentStage; }
    // Builds the board of LevelProfile::main; the caller waits for it.
    Routine CreateField();
    // Destroys every object under Slot::folder (the removal happens at the end of the frame).
    void RemoveField();
    // The local position of a place under Slot::folder; a grid of even-floor cells is centred.
    Vector3 GetFieldPosition(const int3& place) const;
    int GetLevelBalance() const;
    // The levels of an episode text as the cache and the server hold it (plain or compressed), with
    // its version (-1 when it states none); none when the text or one of its levels cannot be used.
    static std::optional<std::vector<LevelProfile>> ReadStoredEpisode(const std::string& text, int& version);

protected:
    void Awake() override { main = this; }
    void OnDestroy() override;

    void Start() override { LoadLocalEpiversion(); }

private:
    const GameContext& game;  // the pages
    Routine StartLevelRoutine();
    Routine OnLoadEpisode(int stage, bool showLoading);
    // An episode's levels from the cache or the shipped copy (the first usable), with its version
    // (-1 when it states none); none when neither can be used.
    std::optional<std::vector<LevelProfile>> LoadEpisodeFromLocal(int ep, int& version);
    static std::optional<std::vector<LevelProfile>> ReadEpisode(const std::string& text, int& version);
    std::string DownloadAddress(int ep, int version) const;
    Routine DownLoadEpisode(int ep, int version, std::function<void(bool)> callback);
    // Downloads, side by side, every episode of the stage whose copy is missing or older than the
    // list's version; fetched gets those that arrived, tried every one asked for.
    Routine FetchStage(int stage, std::set<int>& fetched, std::set<int>& tried);
    int currentStage = -1;
};
