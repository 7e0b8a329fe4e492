#include "app/Settings.h"


#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/OwnFiles.h"
#include "platform/services/PlatformServices.h"
#include "utils/Decimal.h"

namespace {
// The settings and the key file are the player's own: they may be links into a folder of theirs.
constexpr size_t maxSettingsBytes = 1u << 20, maxKeyFileBytes = 4096;

std::optional<std::string> ReadSetting(const std::filesystem::path& file, size_t maxBytes,
                                       std::string& error) {
    OwnFiles::Read read = OwnFiles::ReadCapped(file, maxBytes, OwnFiles::Links::Followed);
    error = read.error;
    return read.bytes;
}

// The line and column of a byte offset in text, counted from 1.
std::string Place(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    lineStart = lineStart == std::string::npos || offset == 0 ? 0 : lineStart + 1;
    auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n') + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The settings file as a JSON object; what is wrong with it in warning, which leaves every setting
// of the file at its default.
nlohmann::json ReadSettingsFile(const std::filesystem::path& file, std::string& warning) {
    std::string error;
    std::optional<std::string> text = ReadSetting(file, maxSettingsBytes, error);
    const std::string defaults = "; the game starts on the default settings";
    if (!text) {
        if (!error.empty()) warning = error + defaults;
        return nlohmann::json::object();
    }
    try {
        nlohmann::json parsed = nlohmann::json::parse(*text);
        if (parsed.is_object()) return parsed;
        warning = file.string() + " is not a JSON object" + defaults;
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own words, past its "[json.exception…] parse error at …: ".
        std::string why = e.what();
        if (size_t colon = why.find(": "); colon != std::string::npos) why = why.substr(colon + 2);
        warning = file.string() + " " + Place(*text, e.byte == 0 ? 0 : e.byte - 1) + ": " + why + defaults;
    }
    return nlohmann::json::object();
}

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(space) - first + 1);
}

// https anywhere; plain http only to this machine, since the API key would travel in clear.
// A folder address gets its closing "/".
std::string CheckAddress(const char* what, std::string& url, bool folder = true) {
    if (url.empty()) return "";
    // Read as the transfers will read it.
    std::string missing;
    const std::optional<AddressParts> parts = ReadAddress(url, missing);
    if (!missing.empty()) return std::string(what) + " cannot be checked: " + missing;
    if (!parts) return std::string(what) + " is not a valid address";
    const std::string& schemeText = parts->scheme;
    const std::string& hostText = parts->host;
    bool local = hostText == "127.0.0.1" || hostText == "localhost" || hostText == "[::1]";
    if (schemeText != "https" && !(schemeText == "http" && local))
        return std::string(what) + " must be https (plain http only to 127.0.0.1 or localhost)";
    if (folder && url.back() != '/') url += '/';
    return "";
}

// The key goes into a header line, so it must be one run of visible characters.
bool UsableKey(const std::string& key) {
    if (key.empty() || key.size() > 256) return false;
    for (char c : key)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}
bool OneOf(const std::string& value, std::initializer_list<const char*> choices) {
    for (const char* choice : choices)
        if (value == choice) return true;
    return false;
}

bool IsoCurrency(const std::string& code) {
    return code.size() == 3 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}
}  // namespace

std::string ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path ConfigFolder() {
    std::string config = ProcessEnvironment("XDG_CONFIG_HOME");
    if (!config.empty()) return std::filesystem::path(config) / "quorlin";
    std::string home = ProcessEnvironment("HOME");
    return std::filesystem::path(home.empty() ? "." : home) / ".config" / "quorlin";
}

SettingsResult LoadSettings(const Options& options, const Environment& environment,
                            const std::filesystem::path& configFolder) {
    SettingsResult result;
    Settings& s = result.settings;

    nlohmann::json file = ReadSettingsFile(configFolder / "settings.json", result.warning);
    auto fromFile = [&](const char* name) {
        auto it = file.find(name);
        return it != file.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto pick = [&](const std::string& flag, const char* variable, const char* member) {
        if (!flag.empty()) return flag;
        std::string value = environment(variable);
        return value.empty() ? fromFile(member) : value;
    };
    s.contentUrl = pick(options.contentUrl, "QUORLIN_CONTENT_URL", "content_url");
    s.gatewayUrl = pick(options.gatewayUrl, "QUORLIN_GATEWAY_URL", "gateway_url");
    s.storeUrl = pick(options.storeUrl, "QUORLIN_STORE_URL", "store_url");
    s.collectUrl = pick(options.collectUrl, "QUORLIN_COLLECT_URL", "collect_url");
    auto keep = [](std::string& field, std::string value) {
        if (!value.empty()) field = std::move(value);
    };
    keep(s.ads, pick(options.ads, "QUORLIN_ADS", "ads"));
    keep(s.store, pick(options.store, "QUORLIN_STORE", "store"));
    keep(s.currency, pick("", "QUORLIN_CURRENCY", "currency"));
    keep(s.rewardedAdUnit, fromFile("rewarded_ad_unit"));
    keep(s.interstitialAdUnit, fromFile("interstitial_ad_unit"));
    keep(s.siteUrl, pick("", "QUORLIN_SITE_URL", "site_url"));
    keep(s.shareUrl, fromFile("share_url"));
    keep(s.developerUrl, fromFile("developer_url"));

    if (std::string inset = pick("", "QUORLIN_SAFE_AREA", "safe_area"); !inset.empty()) {
        if (!ReadDecimal(inset, s.safeAreaTop) || !(s.safeAreaTop >= 0 && s.safeAreaTop <= 400))
            result.error = "the safe area \"" + inset + "\" is not a number of pixels from 0 to 400";
    }

    std::filesystem::path keyFile = options.apiKeyFile;
    s.apiKey = keyFile.empty() ? Trim(environment("QUORLIN_API_KEY")) : "";
    if (keyFile.empty() && s.apiKey.empty() && !fromFile("api_key_file").empty())
        keyFile = configFolder / fromFile("api_key_file");  // relative names are in the configuration folder
    if (!keyFile.empty()) {
        std::string error;
        std::optional<std::string> key = ReadSetting(keyFile, maxKeyFileBytes, error);
        s.apiKey = Trim(key.value_or(""));
        if (!key) result.error = error.empty() ? "cannot read the API key file " + keyFile.string() : error;
    }

    if (result.error.empty()) result.error = CheckAddress("the content address", s.contentUrl);
    if (result.error.empty()) result.error = CheckAddress("the gateway address", s.gatewayUrl);
    if (result.error.empty()) result.error = CheckAddress("the store address", s.storeUrl, false);
    if (result.error.empty()) result.error = CheckAddress("the collector address", s.collectUrl);
    // The built-in addresses are good as they stand: an offline game with no address of its own
    // never opens libcurl.
    const Settings builtIn;
    if (result.error.empty() && s.siteUrl != builtIn.siteUrl)
        result.error = CheckAddress("the site address", s.siteUrl);
    if (result.error.empty() && s.shareUrl != builtIn.shareUrl)
        result.error = CheckAddress("the share link", s.shareUrl, false);
    if (result.error.empty() && s.developerUrl != builtIn.developerUrl)
        result.error = CheckAddress("the developer page", s.developerUrl, false);
    if (result.error.empty() && !OneOf(s.ads, {"off", "ok", "fail", "nofill", "late"}))
        result.error = "the ads setting must be off, ok, fail, nofill or late, not '" + s.ads + "'";
    if (result.error.empty() && !s.store.empty() && !OneOf(s.store, {"ok", "cancel", "fail", "defer"}))
        result.error = "the store setting must be ok, cancel, fail or defer, not '" + s.store + "'";
    if (result.error.empty() && !IsoCurrency(s.currency))
        result.error = "the currency must be a three-letter ISO code like USD, not '" + s.currency + "'";
    if (result.error.empty() && !s.apiKey.empty() && !UsableKey(s.apiKey))
        result.error = "the API key must be one line of visible characters";
    s.cloudUrl =
        s.gatewayUrl.ends_with("/prod/") ? s.gatewayUrl.substr(0, s.gatewayUrl.size() - 5) : s.gatewayUrl;
    if (result.error.empty() && !s.gatewayUrl.empty() && s.apiKey.empty())
        result.error = "the gateway address needs an API key (--api-key-file or QUORLIN_API_KEY)";
    if (result.error.empty() && !s.collectUrl.empty() && s.apiKey.empty())
        result.error = "the collector address needs an API key (--api-key-file or QUORLIN_API_KEY)";
    return result;
}
