// The episode part of FieldAssistant: the version list, reading, downloading and caching episode
// texts, and loading one stage's levels into Level::all.
#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/LevelRules.h"
#include "content/CompressionHelper.h"
#include "platform/engine/OwnFiles.h"
#include "platform/engine/Resources.h"
#include "platform/services/Http.h"
#include "screens/UIAssistant.h"
#include "utils/ProjectParameters.h"
#include "utils/Utils.h"

namespace fs = std::filesystem;
using nlohmann::json;
using Pellic::Utils::Utils;

namespace {

std::string Number(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

fs::path VersionListFile() {
    return Application::persistentDataPath() / "ep_version.json";
}
fs::path CacheFile(int ep) {
    return Application::persistentDataPath() / ("ep_" + Number(ep, 4) + ".txt");
}

// A stored file of at most maxBytes. What cannot be read is said on stderr; what is no file of
// ours (larger, a link) is also removed, as the game only ever writes the file anew.
std::optional<std::string> ReadFile(const fs::path& path, size_t maxBytes) {
    OwnFiles::Read read = OwnFiles::ReadCapped(path, maxBytes);
    if (!read.error.empty()) std::fprintf(stderr, "quorlin: %s\n", read.error.c_str());
    std::error_code ignored;
    if (read.refused) fs::remove(path, ignored);
    return read.bytes;
}

// Written beside the file and renamed over it, so a failed write leaves the old copy whole.
bool WriteFile(const fs::path& path, const std::string& text) {
    return OwnFiles::Replace(path, text, {.durable = false}).empty();
}

// An entry of a version list that names an episode and a version within the game's bounds.
std::optional<int> ListedVersion(const std::string& key, const json& value);

// An integer as a JSON number or as the text of one.
std::optional<int> IntegerOf(const json& value) {
    if (value.is_number_integer()) {
        auto wide = value.get<long long>();
        if (value.is_number_unsigned() && value.get<unsigned long long>() > INT_MAX) return std::nullopt;
        if (wide < INT_MIN || wide > INT_MAX) return std::nullopt;
        return static_cast<int>(wide);
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        int n = 0;
        auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (error == std::errc{} && end == s.data() + s.size() && !s.empty()) return n;
    }
    return std::nullopt;
}

std::optional<int> ListedVersion(const std::string& key, const json& value) {
    auto version = IntegerOf(value);
    if (!FieldAssistant::EpisodeNumber(key) || !version || *version < 0 ||
        *version > FieldAssistant::maxEpisodeVersion)
        return std::nullopt;
    return version;
}

}  // namespace

int FieldAssistant::GetStage(int level) {
    return (level - 1) / (countEpisodePerStage * countLevelsPerEpisode);
}

std::string FieldAssistant::EpisodeKey(int ep) {
    return "ep_" + Number(ep, 4);
}

std::optional<int> FieldAssistant::EpisodeNumber(const std::string& key) {
    if (!key.starts_with("ep_") || key.size() > 3 + 6) return std::nullopt;
    int ep = 0;
    const char* digits = key.data() + 3;
    auto [end, error] = std::from_chars(digits, key.data() + key.size(), ep);
    if (error != std::errc{} || end != key.data() + key.size() || ep < 1 || ep > maxEpisodes)
        return std::nullopt;
    if (EpisodeKey(ep) != key) return std::nullopt;  // one spelling per episode: no signs, no extra zeros
    return ep;
}

void FieldAssistant::LoadLocalEpiversion() {
    json list;
    if (auto text = ReadFile(VersionListFile(), maxVersionListBytes))
        list = json::parse(*text, nullptr, false);
    // A stored list that cannot be read would hide every level: the shipped one stands in.
    if (!list.is_object())
        list = json::parse(Resources::LoadText("ep/ep_version.json").value_or(""), nullptr, false);
    if (list.is_object())
        for (auto& [key, value] : list.items())
            if (auto version = ListedVersion(key, value)) episodever[key] = *version;
    listedLevels = static_cast<int>(episodever.size()) * countLevelsPerEpisode;
    levelsListed.Emit(*listedLevels);
}

void FieldAssistant::UpdateEpisodeVer(const std::string& data) {
    json received = json::parse(data, nullptr, false);
    if (!received.is_object() || received.empty()) return;
    std::string before = json(episodever).dump();
    // Names and versions from the server are kept only in the game's own form and bounds: no
    // made-up names in the stored list, no endless level count, no version nothing can reach.
    for (auto& [key, value] : received.items())
        if (auto version = ListedVersion(key, value)) episodever[key] = *version;
    // Written only when the merge changed the list, so a record naming part of it is no write.
    std::string after = json(episodever).dump();
    if (after != before) WriteFile(VersionListFile(), after);
}

RoutineHandle FieldAssistant::LoadEpisode(int stage, bool showLoading) {
    return StartRoutine(OnLoadEpisode(stage, showLoading));
}

std::optional<std::vector<LevelProfile>> FieldAssistant::ReadEpisode(const std::string& text, int& version) {
    json episode = json::parse(text, nullptr, false);
    if (!episode.is_object() || !episode.contains("levels") || !episode["levels"].is_array())
        return std::nullopt;
    version = -1;
    if (episode.contains("version")) {
        auto v = IntegerOf(episode["version"]);
        if (!v) return std::nullopt;
        version = *v;
    }
    std::vector<LevelProfile> levels;
    for (const json& record : episode["levels"]) {
        LevelRecordRead read = JsonToLevelProfile(record);
        // One broken record makes the whole text unusable; so does a level that breaks a rule,
        // which could otherwise hang or upset the board at every start.
        if (!read.profile || !LevelRules::Check(*read.profile).empty()) return std::nullopt;
        levels.push_back(std::move(*read.profile));
    }
    return levels;
}

std::optional<std::vector<LevelProfile>> FieldAssistant::ReadStoredEpisode(const std::string& text,
                                                                           int& version) {
    std::optional<std::string> plain;
    try {
        plain = Tarsel::Compress::CompressionHelper::UnzipString(text);
    } catch (const Tarsel::Compress::UnzipError&) {
        return std::nullopt;  // Base64 that is not a compressed text
    }
    return ReadEpisode(plain && !plain->empty() ? *plain : text, version);
}

// The episode from the cache, else the shipped copy: the first of them that can be used. A cached
// copy that was read but cannot be used is dropped; one that could not be read is left alone.
std::optional<std::vector<LevelProfile>> FieldAssistant::LoadEpisodeFromLocal(int ep, int& version) {
    if (auto text = ReadFile(CacheFile(ep), maxEpisodeBytes)) {
        if (auto levels = ReadStoredEpisode(*text, version)) return levels;
        std::error_code ignored;
        fs::remove(CacheFile(ep), ignored);
    }
    if (auto shipped = Resources::LoadText("ep/" + EpisodeKey(ep) + ".json"))
        if (auto levels = ReadEpisode(*shipped, version)) return levels;
    return std::nullopt;
}

std::string FieldAssistant::DownloadAddress(int ep, int version) const {
    std::string base = contentBaseUrl;
    if (!base.empty() && base.back() != '/') base += '/';
    return base + "games/quorlin/episode/ep_" + Number(ep, 4) + "_v" + Number(version, 2) + ".ep";
}

Routine FieldAssistant::DownLoadEpisode(int ep, int version, std::function<void(bool)> callback) {
    if (!Utils::IsNetwrokAvailable() || contentBaseUrl.empty()) {
        callback(false);
        co_return;
    }
    bool done = false;
    HttpResponse answer;
    HttpRequest request;
    request.url = DownloadAddress(ep, version);
    request.timeoutSeconds =
        static_cast<float>(ProjectParameters::main ? ProjectParameters::main->server_time_out : 5);
    request.deadline = downloadDeadline;
    request.maxBytes = maxEpisodeBytes;
    HttpRequestHandle pending =
        Http::client().Send(std::move(request), [&done, &answer](const HttpResponse& r) {
            answer = r;
            done = true;
        });
    co_await WaitUntil([&done] { return done; });
    // A broken file from the server must not replace a good copy: only a readable episode is kept.
    int statedVersion = -1;
    callback(answer.ok() && ReadStoredEpisode(answer.body, statedVersion) &&
             WriteFile(CacheFile(ep), answer.body));
}

Routine FieldAssistant::FetchStage(int stage, std::set<int>& fetched, std::set<int>& tried) {
    std::vector<RoutineHandle> downloads;
    const int first = countEpisodePerStage * stage + 1;
    for (int e = first; e < first + countEpisodePerStage; ++e) {
        auto listed = episodever.find(EpisodeKey(e));
        if (listed == episodever.end()) continue;
        int version = -1;
        auto levels = LoadEpisodeFromLocal(e, version);
        if (levels && !(version >= 0 && version < listed->second)) continue;
        tried.insert(e);
        downloads.push_back(StartRoutine(DownLoadEpisode(e, listed->second, [&fetched, e](bool ok) {
            if (ok) fetched.insert(e);
        })));
    }
    for (RoutineHandle& download : downloads) co_await download;
}

Routine FieldAssistant::OnLoadEpisode(int stage, bool showLoading) {
    if (stage == currentStage) co_return;
    if (showLoading && game.pages) game.pages->SetPanelVisible("LoadingSimple", true, false);
    std::vector<LevelProfile> profiles;
    int e = countEpisodePerStage * stage + 1;
    countLoadedEpisodes = 0;
    lastStage = false;
    // The stage's downloads run side by side, so a slow server costs one time-out, not one each.
    // An episode is fetched once per load, so a bad download cannot loop.
    std::set<int> fetched, tried;
    co_await FetchStage(stage, fetched, tried);
    auto download = [&](int ep, int version) -> Routine {
        tried.insert(ep);
        co_await DownLoadEpisode(ep, version, [&fetched, ep](bool ok) {
            if (ok) fetched.insert(ep);
        });
    };
    while (countLoadedEpisodes < countEpisodePerStage) {
        const std::string key = EpisodeKey(e);
        int version = -1;
        auto levels = LoadEpisodeFromLocal(e, version);
        if (!levels) {
            if (!episodever.contains(key)) {
                lastStage = true;
                if (countLoadedEpisodes > 0 || stage == 0) break;
                --stage;  // the stage does not exist: the one before it
                e = countEpisodePerStage * stage + 1;
                continue;
            }
            if (!tried.contains(e)) co_await download(e, episodever[key]);
            if (fetched.erase(e)) continue;  // read again, from the cache
            ++countLoadedEpisodes;
            ++e;
            continue;
        }
        if (version >= 0 && episodever.contains(key) && version < episodever[key]) {
            if (!tried.contains(e)) co_await download(e, episodever[key]);
            if (fetched.erase(e)) {
                episodever[key] = 0;  // take the fresh copy whatever version it states
                continue;
            }
        }
        for (auto& profile : *levels) profiles.push_back(std::move(profile));
        ++countLoadedEpisodes;
        ++e;
    }
    currentStage = stage;
    std::stable_sort(profiles.begin(), profiles.end(), [](auto& a, auto& b) { return a.level < b.level; });
    std::erase_if(Level::all, [](auto& entry) { return entry.first != Level::tournamentLevel; });
    for (auto& profile : profiles) {
        int number = profile.level;
        if (!Level::all.contains(number))
            Level::all.emplace(number, std::make_shared<LevelProfile>(std::move(profile)));
    }
    if (showLoading && game.pages) game.pages->SetPanelVisible("LoadingSimple", false, false);
}
