#pragma once
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "utils/GameContext.h"

// Runs the start-up once the first scene is up: analytics and advertising, the version record
// from the server and what it carries (minimum app version, reward tables, episode versions, terms
// version, remote settings, the house ads), the quest data, the player's current stage, and the profile
// start.
class SyncAssistant : public Component {
public:
    explicit SyncAssistant(const GameContext& game) : game(game) {}

    // The version record was read and applied, or the read ended without one.
    bool IsVersionCheckDone() const { return isVersionCheckDone; }
    // Read by the quit of a level and the level map's popups; nothing in the start-up clears it.
    bool IsSyncDone() const { return isSyncDone; }
    bool isSyncDone = true;
    bool NeedtoUpdate() const { return needtoUpdate; }
    void SetNeedtoUpdate(bool value) { needtoUpdate = value; }
    // The terms version the server announced (1.0 is 10); 0 until one arrives.
    int TermsVersion() const { return termsVersion; }
    // How far the start-up has come, 0 to 1, for the loading page's bar.
    float LoadingProgress() const { return loadingProgress; }

    // Runs the second half of the start-up (loading page, stage, profile) on its own.
    void StartImmediate();
    // The answer of the version read: applies the record under "Item" when there is one.
    void OnVersionRecord(const std::string& error, const std::string& data);
    // Overwrites the reward lists of ProjectParameters entry by entry from the JSON text of the
    // tables "daily", "hourly" and "tournament"; the lists keep their lengths.
    void UpdateRewardsData(const std::string& data);
    // A version with dots as one number, its digits joined (1.10.0 is 1100); none when the text
    // is not a number once its dots are gone.
    static std::optional<int> VersionNumber(const std::string& version);

protected:
    // A level started directly (the level session's test mode) plays without the start-up.
    void Start() override;

private:
    const GameContext& game;  // the profile and the pages
    Routine OnStartTitle();
    Routine OnGetConfigInfo();
    Routine OnStartImmediate();
    void ApplyRemoteSettings(const std::string& config);

    bool isVersionCheckDone = false;
    bool needtoUpdate = false;
    bool needtoUpdateCrossAds = false;  // the record carried a cross-promotion list
    int termsVersion = 0;
    float loadingProgress = 0;
};
