/*
 * Turns game happenings into named events and writes them to up to four sinks held in the options:
 * event analytics, a collector, attribution and design analytics. Most event methods go through
 * the single instance in main and do nothing while it is null. LogTrackingEvent merges shared
 * context with the event's own values and sends them as text, while Design writes a separate
 * record with its values as given. Initialize has to run and its routine finish before event
 * analytics and the collector receive anything, because that routine loads the player id and opens
 * them. Update then polls the sinks. The collector and attribution also depend on the player's
 * consent, checked at each write.
 */
#include "services/TrackingAssistant.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "board/SessionAssistant.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/DeviceInfo.h"
#include "profile/AchievementManager.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/UIAssistant.h"
#include "services/Consent.h"
#include "services/NotificationAssistant.h"
#include "utils/Decimal.h"
#include "utils/ItemCatalogue.h"

TrackingAssistant* TrackingAssistant::main = nullptr;

namespace {
// Runs during static initialisation so that an engine reset clears main. The comma operator
// discards the result of OnReset and gives the constant a value to hold.
const bool registered = (Engine::OnReset([] { TrackingAssistant::main = nullptr; }), true);

using json = nlohmann::json;

// The event analytics and attribution services take every value as text: numbers in plain
// decimal, bools as "True" or "False".
std::string AsText(const json& value) {
    // Strings are returned as they are, because dump() would wrap them in quotes.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_float()) return ShortestFixed(value.get<double>());
    // What is left is null, arrays and objects, which go out as their JSON text, so null becomes
    // "null".
    return value.dump();
}

// Starting from json::object() makes empty params an empty object rather than a JSON null.
json AsTextObject(const TrackingAssistant::Params& params) {
    json out = json::object();
    for (const auto& [name, value] : params) out[name] = AsText(value);
    return out;
}

// Formats a time as ISO 8601 with milliseconds. The trailing Z is fixed text and nothing is
// converted here, so the caller must pass a UTC time.
std::string IsoTime(DateTime utc) {
    char text[32];
    // The last field divides the ticks down to whole milliseconds and keeps the remainder within
    // the second: 12.345 s past the minute prints as 12.345. With a four-digit year the text is 24
    // characters, well inside the buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.Year(), utc.Month(),
                  utc.Day(), utc.Hour(), utc.Minute(), utc.Second(),
                  static_cast<int>(utc.ticks / (TimeSpan::TicksPerSecond / 1000) % 1000));
    return text;
}

// The lambda takes an unsigned char because toupper is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A fresh id for a player's analytics: 128 random bits in hex.
std::string NewAnalyticsId() {
    // Four 32-bit draws print as eight hex digits each, padded with zeros so the length is always
    // 32. Each snprintf ends with a terminator that the next one overwrites; the last lands in
    // text[32], which is why the buffer holds 33.
    std::random_device device;
    char text[33];
    for (int i = 0; i < 4; ++i) std::snprintf(text + 8 * i, 9, "%08x", device());
    return text;
}

const SessionAssistant* Session() {
    return SessionAssistant::main;
}

// Reads an achievement counter, or 0 when there is no achievement manager.
float Counter(const char* key) {
    return AchievementManager::instance ? AchievementManager::instance->GetAchieveProgress(key) : 0;
}

}  // namespace

TrackingAssistant::TrackingAssistant(Options options, const GameContext& game)
    : options(std::move(options)), game(game) {}

// The running session's level wins over the one saved in the profile, since the two can differ
// while a level is played. With neither a session nor a profile the level is 0.
int TrackingAssistant::CurrentLevel() const {
    if (SessionAssistant::main) return SessionAssistant::main->GetLevel();
    return game.profile ? game.profile->local_profile.current_level : 0;
}

int TrackingAssistant::PlayCountOfLevel() const {
    return game.profile ? game.profile->local_profile.GetDidPlayCount(CurrentLevel()) : 0;
}

// The session counters the level events share.
TrackingAssistant::Params TrackingAssistant::LevelEndParams() const {
    const SessionAssistant* s = Session();
    // The uses of each in-level booster the catalogue names for analytics, and their total.
    Params params{{"PLAY_COUNT_THIS_LEVEL_BEFORE", PlayCountOfLevel()}};
    // The total covers just the boosters reported by name. Uses of 2 and 1 give a total of 3, and
    // a booster with an empty analytics name adds nothing. Without a session the same keys are
    // still sent, with zeros.
    int total = 0;
    for (const Item* booster : ItemCatalogue::Current().InLevelBoosters()) {
        if (booster->analytics.empty()) continue;
        int uses = s ? s->UsesOf(booster->key) : 0;
        total += uses;
        params["USE_ITEM_" + booster->analytics + "_COUNT"] = uses;
    }
    params["USE_ITEM_TOTAL_COUNT"] = total;
    return params;
}

// Starts the routine once. The initializing flag covers the time the routine spends waiting, when
// isInitialized is still false and a second call would start another one.
void TrackingAssistant::Initialize() {
    if (isInitialized || initializing) return;
    initializing = true;
    StartRoutine(InitializeRoutine());
}

Routine TrackingAssistant::InitializeRoutine() {
    // A missing adNetworkReady callback counts as ready. While a present one returns false,
    // everything below is held back, including event analytics.
    co_await WaitUntil([this] { return !options.adNetworkReady || options.adNetworkReady(); });
    // No region is known on the desktop, so every player is asked, and the partner sharing record
    // only ever carries a yes the player gave.
    if (Consent::Granted() && options.attribution)
        options.attribution->Write(MakeEvent(
            "THIRD_PARTY_SHARING",
            {{"partner", "google_dma"}, {"eea", "1"}, {"ad_personalization", "1"}, {"ad_user_data", "1"}}));
    availableEventAnalytics = options.events != nullptr;
    if (availableEventAnalytics) {
        // The id is made once and stored, so later runs report the same player. The crash reporter
        // gets the same id, which lets a crash be matched to that player's events.
        user_pseudo_id = TarselPrefs::GetString(keyAnalyticsId, "");
        if (user_pseudo_id.empty()) {
            user_pseudo_id = NewAnalyticsId();
            TarselPrefs::SetString(keyAnalyticsId, user_pseudo_id);
        }
        CrashReporter::SetUserId(user_pseudo_id);
    }
    // Must follow the block above: the report goes out through LogTrackingEvent, which needs
    // availableEventAnalytics and the player id to be set.
    SendPendingCrashReport();
    isInitialized = true;
}

void TrackingAssistant::Update() {
    // Any of these sinks may be null. The collector is polled apart from them because it alone
    // also needs consent here.
    for (auto* sink : {options.events.get(), options.attribution.get(), options.design.get()})
        if (sink) sink->Poll();
    // Events queued before the player took consent back stay on the device.
    if (options.collector && Consent::Granted()) options.collector->Poll();
}

void TrackingAssistant::SendPendingCrashReport() {
    if (options.crashReport.empty()) return;
    std::string problem;
    // A problem and a report are handled separately: a problem is printed even when no report
    // comes back, and a report that does come back is still sent.
    std::optional<std::string> report = CrashReporter::TakeReport(options.crashReport, problem);
    if (!problem.empty())
        std::fprintf(stderr, "quorlin: the crash report is not sent: %s\n", problem.c_str());
    if (!report) return;
    // The first line names the signal; the backtrace is cut to stay well inside one upload.
    constexpr size_t signalLength = 64;
    // With no newline find returns npos, so the minimum falls back to 64 characters.
    std::string firstLine = report->substr(0, std::min(report->find('\n'), signalLength));
    LogTrackingEvent("APP_CRASH", DEVICE, {{"SIGNAL", firstLine}, {"REPORT", report->substr(0, 4096)}});
}

// Builds the values shared by tracked events. The platform, the days since install and the player
// id are always present; each bit set in baseLog adds its own group, so flags can be combined
// freely.
TrackingAssistant::Params TrackingAssistant::ContextParams(int baseLog) const {
    AchievementManager* counters = AchievementManager::instance;
    DateTime installed = counters
                             ? counters->GetAchievementCompleteTime(AchievementManager::INSTALLED_COMPLETED)
                             : DateTime::Now();
    // Integer division drops the part day: 36 hours after install counts as 1. Without an
    // achievement manager the install time is taken as now, which gives 0 days.
    Params p{{"PLATFORM", Application::platform},
             {"PLAYER_DAYS_SINCE_INSTALL",
              static_cast<int>((DateTime::Now() - installed).ticks / TimeSpan::TicksPerDay)},
             {"PLAYER_ID", GetUserID()}};
    if (baseLog & DEVICE) {
        p["OS_VERSION"] = DeviceInfo::OperatingSystem();
        p["DEVICE_MODEL"] = DeviceInfo::Model();
        // The null check comes first, so a missing notification assistant reports false.
        p["IS_PUSH_ALLOWED"] = NotificationAssistant::main && NotificationAssistant::main->IsNotification();
        // The default of 0 makes a player with no stored value count as being in the first
        // session.
        p["IS_FIRST_SESSION"] = TarselPrefs::GetInt(ProfileAssistant::keyFirstPass, 0) == 0;
    }
    if (baseLog & VERSION_MOBILE_CLIENT) p["OS_VERSION"] = DeviceInfo::OperatingSystem();
    if (baseLog & DID_PLAYER_EVER) {
        // Facts of the level session under way: a continue by video, more than one bought with coins.
        const SessionAssistant* s = SessionAssistant::main;
        p["DID_PLAYER_EVER_WATCH_REWARD_AD"] = s && s->extraVideoDone;
        p["DID_PLAYER_EVER_PAY"] = s && s->extraReviveCount > 1;
    }
    if (baseLog & PLAYER_TOTAL)
        p["PLAYER_TOTAL_PLAY_COUNT"] = Counter(AchievementManager::PLAYER_TOTAL_PLAY_COUNT);
    // This counter is static, so it can be read with no session running.
    if (baseLog & SESSION) p["SESSION_COUNT_PLAY"] = SessionAssistant::session_count_play;
    if (baseLog & LEVEL) p["LEVEL_ID"] = CurrentLevel();
    return p;
}

// Stamps the event with the moment it is made, not the moment a sink delivers it, and with the
// player id known at that time.
AnalyticsEvent TrackingAssistant::MakeEvent(const std::string& name, json params) const {
    return {.time = IsoTime(DateTime::UtcNow()),
            .name = name,
            .params = std::move(params),
            .player = GetUserID()};
}

// The common path for tracked events. Before initialisation has finished, events and the collector
// are skipped and nothing is kept to be sent later, while attribution can already receive the
// event. The unnamed bool has no effect.
void TrackingAssistant::LogTrackingEvent(const std::string& customEventName, int baseLog, const Params& args,
                                         bool) {
    Params params = ContextParams(baseLog);
    // The event's own values are laid over the context, so an argument with the same name, such as
    // LEVEL_ID, replaces the shared one.
    for (const auto& [name, value] : args) params[name] = value;
    AnalyticsEvent event = MakeEvent(customEventName, AsTextObject(params));
    if (availableEventAnalytics) {
        options.events->Write(event);
        if (options.collector && Consent::Granted()) options.collector->Write(event);
    }
    if (options.attribution && Consent::Granted()) options.attribution->Write(event);
}

// Goes to attribution alone and bypasses LogTrackingEvent, so no shared context is added. A
// product id of "coins_small" is reported as "IAP_COINS_SMALL".
void TrackingAssistant::LogTransaction(const Purchase& product, const std::string& productId) {
    if (!options.attribution || !Consent::Granted()) return;
    options.attribution->Write(
        MakeEvent("IAP_" + Upper(productId), {{"revenue", product.localizedPrice},
                                              {"currency", product.isoCurrencyCode},
                                              {"transaction_id", product.transactionId}}));
}

void TrackingAssistant::LogAdRevenue(const std::string& network, double revenue, const std::string& adUnit,
                                     const std::string& placement) {
    // Works through main rather than an instance, so main is tested before its options are read.
    if (!main || !main->options.attribution || !Consent::Granted()) return;
    main->options.attribution->Write(main->MakeEvent("ad_revenue", {{"source", "sandbox_mediation"},
                                                                    {"revenue", revenue},
                                                                    {"currency", "USD"},
                                                                    {"network", network},
                                                                    {"ad_unit", adUnit},
                                                                    {"placement", placement}}));
}

// Gives "Unknown" until initialisation has loaded the id, and for the whole run when there is no
// event analytics sink.
std::string TrackingAssistant::GetUserID() const {
    return user_pseudo_id.empty() ? "Unknown" : user_pseudo_id;
}

std::string TrackingAssistant::GetStore() {
    return Application::platform;
}

// Pads to five digits, so level 18 becomes "LEVEL_00018" and the names sort in level order; longer
// numbers are not cut.
std::string TrackingAssistant::GetLevelString(int level) {
    char text[32];
    std::snprintf(text, sizeof text, "LEVEL_%05d", level);
    return text;
}

// Sends only the given params, without the shared context and without turning them into text, so a
// number stays a JSON number.
void TrackingAssistant::Design(const std::string& kind, json params) {
    if (options.design) options.design->Write(MakeEvent(kind, std::move(params)));
}

// The meaning of score depends on the status: callers pass the level's play count for "start" and
// "fail", and the stars won for "complete".
void TrackingAssistant::Progression(const char* status, int score) {
    Design("progression", {{"status", status}, {"progression", GetLevelString(CurrentLevel())}, {"score", score}});
}

// The direction is carried by flow, "source" for a gain and "sink" for a spend; callers pass the
// amount on without changing its sign.
void TrackingAssistant::Resource(const char* flow, const std::string& currency, int amount,
                                 const std::string& itemType, const std::string& itemId) {
    Design("resource", {{"flow", flow},
                        {"currency", currency},
                        {"amount", amount},
                        {"itemType", itemType},
                        {"itemId", itemId}});
}

// --- The event catalogue ----------------------------------------------------------------------

void TrackingAssistant::EventLoggingGameStart() {
    if (!main) return;
    main->LogTrackingEvent("GAME_STARTED", 120, {{"PLAY_COUNT_THIS_LEVEL_BEFORE", main->PlayCountOfLevel()}});
    main->Progression("start", main->PlayCountOfLevel());
}

void TrackingAssistant::EventLoggingGameOver() {
    if (!main) return;
    main->LogTrackingEvent("GAME_OVER", 120, main->LevelEndParams());
    main->Progression("fail", main->PlayCountOfLevel());
}

void TrackingAssistant::EventLoggingGameClear() {
    if (!main) return;
    const SessionAssistant* s = Session();
    Params params = main->LevelEndParams();
    int stars = s ? s->stars : 0;
    params["HOW_MANY_STAR"] = stars;
    // Stays 0 unless a continue by video was done, whatever eventCount holds.
    params["COUNT_CONTINUE"] = s && s->extraVideoDone ? s->eventCount : 0;
    // Whole seconds of play: a clear after 75 s reports 75.
    params["PLAY_TIME"] = s ? static_cast<int>((DateTime::Now() - s->play_start_time).TotalSeconds()) : 0;
    main->LogTrackingEvent("GAME_CLEAR", 120, params);
    main->Progression("complete", stars);
}

void TrackingAssistant::EventHuddleLevel() {
    // Reports for level 18 only, so it can be called on any level without a check by the caller.
    if (!main || main->CurrentLevel() != 18) return;
    main->LogTrackingEvent("HUDDLE_LEVEL", 120);
    main->Design("design", {{"eventId", "HUDDLE_LEVEL"}, {"value", 18}});
}

void TrackingAssistant::EventPurchaseIAP(const std::string& currency, int amount, const std::string& itemType,
                                         const std::string& itemId, const std::string& cartType) {
    if (!main) return;
    // The tracked event takes the amount in hundredths: 499 is reported as 4.99, and dividing by
    // 100.0 rather than 100 keeps the cents. The design record below keeps the undivided amount.
    main->LogTrackingEvent("PURCHASES", 0,
                           {{"PAY_COUNT", Counter(AchievementManager::PAY_COUNT)},
                            {"PRICE_IN_DOLLAR", amount / 100.0},
                            {"PRODUCT_TYPE", itemType},
                            {"PRODUCT_ID", itemId}});
    main->Design("business", {{"currency", currency},
                              {"amount", amount},
                              {"itemType", itemType},
                              {"itemId", itemId},
                              {"cartType", cartType}});
}

// The two records differ: itemId reaches the design record only, while the tracked event names
// just the item type as the source of the coins.
void TrackingAssistant::EventCoinEarned(const std::string& itemType, const std::string& itemId, int coins) {
    if (!main) return;
    main->LogTrackingEvent("COIN_EARNED", 24, {{"HOW_MANY_COINS", coins}, {"COIN_EARNED_BY", itemType}});
    main->Resource("source", "coins", coins, itemType, itemId);
}

void TrackingAssistant::EventItemEarned(const std::string& currency, int amount, const std::string& itemType,
                                        const std::string& itemId) {
    if (!main) return;
    main->LogTrackingEvent(
        "ITEM_EARNED", 24,
        {{"ITEM_EARNED_TYPE", currency}, {"ITEM_EARNED_BY", itemType}, {"HOW_MANY_ITEMS", amount}});
    main->Resource("source", currency, amount, itemType, itemId);
}

// The item type argument is ignored; currency stands in for it in the design record, so a booster
// appears there as both currency and type.
void TrackingAssistant::EventItemUsed(const std::string& currency, int amount, const std::string&,
                                      const std::string& itemId) {
    if (!main) return;
    // The level too, so that the dashboard counts boosters per level.
    main->LogTrackingEvent(
        "ITEM_USED", 24,
        {{"USE_ITEM_COUNT", amount}, {"USE_ITEM_TYPE", currency}, {"LEVEL_ID", main->CurrentLevel()}});
    main->Resource("sink", currency, amount, currency, itemId);
}

void TrackingAssistant::EventCoinConsumed(int coins, const std::string& itemType, const std::string& itemId) {
    if (!main) return;
    main->LogTrackingEvent("COIN_CONSUMED", 24, {{"HOW_MANY_COINS", coins}, {"COIN_CONSUMED_BY", itemType}});
    main->Resource("sink", "coins", coins, itemType, itemId);
}

void TrackingAssistant::EventSelectedBG(const std::string& selected_by, const std::string& back_id) {
    if (!main) return;
    main->LogTrackingEvent("SELECTED_BG", 60, {{"SELECTED_BY", selected_by}, {"BG_ID", back_id}});
    main->Design("design", {{"eventId", "SELECTED_BG"}, {"SELECTED_BY", selected_by}, {"BG_ID", back_id}});
}

void TrackingAssistant::EventSelectedTile(const std::string& selected_by, const std::string& tile_id) {
    if (!main) return;
    main->LogTrackingEvent("SELECTED_TILE", 60, {{"SELECTED_BY", selected_by}, {"TILE_ID", tile_id}});
    main->Design("design",
                 {{"eventId", "SELECTED_TILE"}, {"SELECTED_BY", selected_by}, {"TILE_ID", tile_id}});
}

void TrackingAssistant::EventUnlockBG(const std::string& back_id) {
    if (!main) return;
    main->LogTrackingEvent("UNLOCK_BG", 60, {{"LEVEL_ID", main->CurrentLevel()}, {"BG_ID", back_id}});
    main->Design("design", {{"eventId", "UNLOCK_BG"}, {"LEVEL_ID", main->CurrentLevel()}, {"BG_ID", back_id}});
}

void TrackingAssistant::EventUnlockTile(const std::string& tile_id) {
    if (!main) return;
    main->LogTrackingEvent("UNLOCK_TILE", 60, {{"LEVEL_ID", main->CurrentLevel()}, {"TILE_ID", tile_id}});
    main->Design("design", {{"eventId", "UNLOCK_TILE"}, {"LEVEL_ID", main->CurrentLevel()}, {"TILE_ID", tile_id}});
}

void TrackingAssistant::EventLoggingButton(const std::string& customeEventName,
                                           const std::string& user_action) {
    if (!main) return;
    // The event name and the design id are lower case, but USER_ACTION keeps its case: page "Map"
    // with action "Play" gives the event "map", the action "Play" and the id "button:map:play".
    std::string page = Lower(customeEventName);
    main->LogTrackingEvent(page, 120, {{"USER_ACTION", user_action}});
    main->Design("design", {{"eventId", Lower("button:" + page + ":" + user_action)}});
}

// Carries the same booster counts as a win or a loss, but writes no progression record, so a quit
// does not show up there as a fail.
void TrackingAssistant::EventLevelQuit(const std::string& quit_by) {
    if (!main) return;
    Params params = main->LevelEndParams();
    params["QUIT_BY"] = quit_by;
    main->LogTrackingEvent("LEVEL_QUIT", 120, params);
}

void TrackingAssistant::EventGameContinue(const std::string& continue_by) {
    if (main) main->LogTrackingEvent("GAME_CONTINUE", 120, {{"CONTINUE_BY", continue_by}});
}

void TrackingAssistant::EventRewardedVideo(const std::string& placement) {
    if (main) main->LogTrackingEvent("REWARDED_VIDEO", 120, {{"PLACEMENT", placement}});
}

void TrackingAssistant::EventLoggingLaunchApp() {
    if (!main) return;
    main->LogTrackingEvent("APPLICATION_START", 6);
    main->Design("design", {{"eventId", "app_start"}});
}

// Written to design analytics alone, so neither event analytics nor attribution sees it.
void TrackingAssistant::EventAdFreeBooster(const std::string& booster) {
    if (main) main->Design("design", {{"eventId", Lower("ad_free_booster:" + booster)}});
}
