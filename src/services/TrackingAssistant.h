#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/AnalyticsSink.h"
#include "utils/GameContext.h"

// The single entry point for analytics events. Every event passes LogTrackingEvent, which adds the
// context parameters chosen by a BaseLog mask and hands the event to the event analytics and the
// attribution services; each event function then reports its own form to the design events.
// Nothing reaches the attribution service, and nothing leaves the device, without the player's
// consent (services/Consent.h).
class TrackingAssistant : public Component {
public:
    // Bit flags choosing context parameters beyond the base set.
    enum BaseLog : int {
        NONE = 0,
        COMMON = 1,
        DEVICE = 2,
        VERSION_MOBILE_CLIENT = 4,
        DID_PLAYER_EVER = 8,
        PLAYER_TOTAL = 16,
        SESSION = 32,
        LEVEL = 64,
    };
    // Parameter values: text, whole numbers, floats or bools.
    using Params = std::map<std::string, nlohmann::json>;

    // A completed purchase as the store reports it, for LogTransaction.
    struct Purchase {
        double localizedPrice = 0;      // in the currency below, e.g. 0.99
        std::string isoCurrencyCode{};  // "USD"
        std::string transactionId{};
    };

    struct Options {
        // The three services; an absent one receives nothing.
        std::shared_ptr<AnalyticsSink> events{}, attribution{}, design{};
        // The collector on the server, fed the event analytics' events; absent when none is set.
        std::shared_ptr<AnalyticsSink> collector{};
        // Initialisation waits for the ad network (its consent geography comes first); ready at once
        // when not given.
        std::function<bool()> adNetworkReady{};
        // Where the crash reporter leaves its report; a report found there is sent once, at start.
        std::filesystem::path crashReport{};
    };

    static TrackingAssistant* main;

    // The events read the player's level and play counts from the context's profile.
    TrackingAssistant(Options options, const GameContext& game);

    // Called by the start-up: starts the initialisation unless it has run.
    void Initialize();
    bool IsInitialized() const { return isInitialized; }
    bool AvailableEventAnalytics() const { return availableEventAnalytics; }
    // Events still on their way to the collector.
    bool HasUnsentEvents() const { return options.collector && options.collector->Unsent() > 0; }

    // Sends one event: the base set, the parameters of each bit of baseLog, then args (replacing
    // entries of the same name). mmpLogging has no effect.
    void LogTrackingEvent(const std::string& customEventName, int baseLog, const Params& args = {},
                          bool mmpLogging = false);
    // The attribution service's purchase event "IAP_" + productId in upper case, with the revenue.
    void LogTransaction(const Purchase& product, const std::string& productId);

    // The player's analytics id, or "Unknown" while there is none.
    std::string GetUserID() const;
    static std::string GetStore();
    // "LEVEL_" and the level with at least five digits: LEVEL_00007.
    static std::string GetLevelString(int level);

    // The event catalogue. Each does nothing when there is no TrackingAssistant in the scene.
    static void EventLoggingGameStart();
    static void EventLoggingGameOver();
    static void EventLoggingGameClear();
    static void EventHuddleLevel();
    // amount in cents.
    static void EventPurchaseIAP(const std::string& currency, int amount, const std::string& itemType,
                                 const std::string& itemId, const std::string& cartType);
    static void EventCoinEarned(const std::string& itemType, const std::string& itemId, int coins);
    static void EventItemEarned(const std::string& currency, int amount, const std::string& itemType,
                                const std::string& itemId);
    static void EventItemUsed(const std::string& currency, int amount, const std::string& itemType,
                              const std::string& itemId);
    static void EventCoinConsumed(int coins, const std::string& itemType, const std::string& itemId);
    static void EventSelectedBG(const std::string& selected_by, const std::string& back_id);
    static void EventSelectedTile(const std::string& selected_by, const std::string& tile_id);
    static void EventUnlockBG(const std::string& back_id);
    static void EventUnlockTile(const std::string& tile_id);
    // The event is named after the current page, in lower case.
    static void EventLoggingButton(const std::string& customeEventName, const std::string& user_action);
    // For the live-ops dashboard: a level left unfinished ("quit" or "restart"), a continue after
    // a full tray ("coins" or "video"), and a rewarded video watched to its reward.
    static void EventLevelQuit(const std::string& quit_by);
    static void EventGameContinue(const std::string& continue_by);
    static void EventRewardedVideo(const std::string& placement);
    static void EventLoggingLaunchApp();
    static void EventAdFreeBooster(const std::string& booster);
    // What an ad shown earned, in US dollars, for the attribution service.
    static void LogAdRevenue(const std::string& network, double revenue, const std::string& adUnit,
                             const std::string& placement);

    // Stored analytics id of this device's player (kept with the preferences, so a data reset
    // gives a new one).
    static constexpr const char* keyAnalyticsId = "set_AnalyticsId";

protected:
    void Awake() override { main = this; }
    void Update() override;
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }

private:
    Routine InitializeRoutine();
    Params ContextParams(int baseLog) const;
    AnalyticsEvent MakeEvent(const std::string& name, nlohmann::json params) const;
    // The design-event service's forms.
    void Design(const std::string& kind, nlohmann::json params);
    void Progression(const char* status, int score);
    void Resource(const char* flow, const std::string& currency, int amount, const std::string& itemType,
                  const std::string& itemId);
    void SendPendingCrashReport();
    // The level played, else the player's current level.
    int CurrentLevel() const;
    int PlayCountOfLevel() const;
    Params LevelEndParams() const;

    Options options;
    const GameContext& game;
    bool availableEventAnalytics = false;
    bool isInitialized = false;
    bool initializing = false;
    std::string user_pseudo_id;
};
