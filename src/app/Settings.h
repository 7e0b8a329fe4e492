#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "app/CommandLine.h"

// Where the game finds its servers and how its sandbox services answer. Each value comes from the
// command line, else the environment (QUORLIN_CONTENT_URL, QUORLIN_GATEWAY_URL, QUORLIN_API_KEY,
// QUORLIN_STORE_URL, QUORLIN_COLLECT_URL, QUORLIN_ADS, QUORLIN_STORE, QUORLIN_CURRENCY), else
// settings.json in the configuration folder ("content_url", "gateway_url", "api_key_file",
// "store_url", "collect_url", "ads", "store", "currency", "rewarded_ad_unit",
// "interstitial_ad_unit"). Empty addresses keep the game offline with its shipped content.
struct Settings {
    std::string contentUrl{};  // ends with "/"
    std::string gatewayUrl{};  // ends with "/", normally in "/prod/"
    std::string apiKey{};      // a secret: never logged or printed
    std::string storeUrl{};    // the game's store page, opened to update; empty where there is none
    // The live-ops server's address ending with "/"; analytics batches go to its "collect".
    std::string collectUrl{};
    // The cloud saves: the gateway's server, ending with "/" ("…/prod/" without "prod/").
    std::string cloudUrl{};
    bool desktopNotifications = false;  // reminders through the desktop; the game shows them otherwise
    // The sandbox ad network's fill: ok, fail, nofill or late; off (the default) runs without any ad
    // network, so a player never meets a test advertisement.
    std::string ads = "off";
    std::string store{};  // the sandbox store's answer: ok, cancel, fail, defer; empty asks the player
    std::string currency = "USD";  // ISO code of the sandbox store's local prices
    std::string rewardedAdUnit = "5a0d1c3e7b9f2468";
    std::string interstitialAdUnit = "c4e1a7b3d9f05261";
    // Canvas pixels at the top that a notch covers, to try the game as on such a phone
    // (QUORLIN_SAFE_AREA or "safe_area"); 0 for none.
    float safeAreaTop = 0;
    // The game's web site, ending with "/" ("site_url", QUORLIN_SITE_URL): the social page, the
    // help desk and the privacy and terms pages are under it.
    std::string siteUrl = "https://quorlin.example/";
    std::string shareUrl = "https://quorlin.example/download";   // the link a share carries ("share_url")
    std::string developerUrl = "https://quorlin.example/games";  // the maker's games ("developer_url")
    std::filesystem::path picturesFolder{};  // where shared pictures go; empty: the desktop's own
    bool soundsInBackground = false;         // the window's first pages show while the sounds are made
};

struct SettingsResult {
    Settings settings;
    std::string error;    // empty when the settings are usable; never holds the key
    std::string warning;  // a settings file that could not be used: its settings keep their defaults
};

// The value of an environment variable; empty when it is unset.
using Environment = std::function<std::string(const char* name)>;

SettingsResult LoadSettings(const Options& options, const Environment& environment,
                            const std::filesystem::path& configFolder);
// The process's environment, and $XDG_CONFIG_HOME/quorlin (or ~/.config/quorlin).
std::string ProcessEnvironment(const char* name);
std::filesystem::path ConfigFolder();
