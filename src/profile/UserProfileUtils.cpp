#include "profile/UserProfileUtils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"

using PA = ProfileAssistant;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

namespace {

std::optional<int> KeyToInt(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The stored JSON object of a key, or none when the key is empty, absent or not an object.
std::optional<Json> StoredObject(const std::string& key) {
    std::string text = TarselPrefs::GetString(key, "");
    if (text.empty()) return std::nullopt;
    Json parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

// Reads one map field: every member that converts is kept; one that does not is left out, as in a
// new profile, so that one bad member never costs the player the others (the next save would
// write the loss over them). convert returns false for a member that does not convert; it drops a
// member by returning true without adding it.
template <typename Map, typename Convert>
void ReadMap(const std::string& key, Map& field, Convert convert) {
    auto object = StoredObject(key);
    if (!object) return;
    Map read;
    for (auto& [name, value] : object->items()) {
        Map member;
        if (convert(name, value, member)) read.merge(member);
    }
    field = std::move(read);
}

bool ReadIntMap(const std::string& name, const Json& value, std::map<int, int>& read) {
    auto k = KeyToInt(name);
    auto v = UserProfileUtils::ToInt(value);
    if (!k || !v) return false;
    read[*k] = *v;
    return true;
}

template <typename Element, typename Convert>
bool ReadListMember(const std::string& name, const Json& value,
                    std::map<std::string, std::vector<Element>>& read, Convert convertElement) {
    if (!value.is_array()) return false;
    if (value.empty()) return true;  // an empty list is dropped
    std::vector<Element> list;
    for (auto& element : value) {
        auto converted = convertElement(element);
        if (!converted) return false;
        list.push_back(std::move(*converted));
    }
    read[name] = std::move(list);
    return true;
}

void ReadDateTime(const std::string& key, DateTime& field) {
    std::string text = TarselPrefs::GetString(key, "");
    int64_t binary = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return;
    field = DateTime::FromBinary(binary);
}

void WriteDateTime(const std::string& key, const DateTime& value) {
    TarselPrefs::SetString(key, std::to_string(value.ToBinary()));
}

// Compact JSON in the map's own order; int keys as their decimal text.
template <typename Map>
std::string MapText(const Map& map) {
    OrderedJson object = OrderedJson::object();
    for (auto& [k, v] : map) {
        if constexpr (std::is_same_v<typename Map::key_type, int>)
            object[std::to_string(k)] = v;
        else
            object[k] = v;
    }
    return object.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

template <typename Map>
void WriteMapWhenNotEmpty(const std::string& key, const Map& map) {
    if (!map.empty()) TarselPrefs::SetString(key, MapText(map));
}

}  // namespace

UserProfile UserProfileUtils::ReadProfileFromDevice() {
    UserProfile profile;
    profile.current_level = TarselPrefs::GetInt(PA::keyCurrentLevel, 0);
    if (profile.current_level == 0) profile.current_level = 1;
    profile.user_gem = TarselPrefs::GetInt(PA::keyUserGem, -1);
    // Each first clear earns one gem, so a missing count is the number of levels cleared.
    if (profile.user_gem < 0 && profile.current_level - 1 >= 0) profile.user_gem = profile.current_level - 1;
    profile.agree_terms_version = TarselPrefs::GetInt(PA::keyTermsGDPR, 0);
    profile.week_reward_count = TarselPrefs::GetInt(PA::keyWeekRewardCount, 0);

    ReadDateTime(PA::keyLastSave, profile.lastSave);
    ReadDateTime(PA::keyNextPauseTimeAds, profile.next_pause_time_ads);
    ReadDateTime(PA::keyDailyReward, profile.daily_raward);
    ReadDateTime(PA::keyHourlyReward, profile.hourly_reward);
    ReadDateTime(PA::keyWeekReward, profile.week_reward);
    ReadDateTime(PA::keyRateItTime, profile.rateit_time);
    ReadDateTime(PA::keyNextSpin, profile.next_spin);

    ReadMap(PA::keyInventory, profile.inventory, [](const std::string& name, const Json& value, auto& read) {
        if (name.empty()) return true;  // dropped
        auto count = UserProfileUtils::ToInt(value);
        if (!count) return false;
        read[name] = *count;
        return true;
    });
    auto text = [](const Json& element) -> std::optional<std::string> {
        if (!element.is_string()) return std::nullopt;
        return element.get<std::string>();
    };
    ReadMap(PA::keyInventoryTheme, profile.inventory_theme,
            [&](const std::string& name, const Json& value, auto& read) {
                return ReadListMember(name, value, read, text);
            });
    ReadMap(PA::keyStars, profile.stars, ReadIntMap);
    ReadMap(PA::keyDidPlayCount, profile.did_play_count, ReadIntMap);
    if (!profile.did_play_count.empty())
        TarselPrefs::SetString(PA::keyDidPlayCount, MapText(profile.did_play_count));
    ReadMap(PA::keyGotRewards, profile.got_rewards,
            [](const std::string& name, const Json& value, auto& read) {
                return ReadListMember(name, value, read, UserProfileUtils::ToInt);
            });
    ReadMap(PA::keyDecoComplete, profile.deco_complete, ReadIntMap);
    // A list of keys; anything that is not a key is left out.
    Json explained = Json::parse(TarselPrefs::GetString(PA::keyExplainedBoosters, ""), nullptr, false);
    if (explained.is_array())
        for (const Json& key : explained)
            if (key.is_string() && !key.get<std::string>().empty())
                profile.explained_boosters.push_back(key.get<std::string>());
    return profile;
}

void UserProfileUtils::WriteProfileOnDevice(UserProfile& profile) {
    TarselPrefs::SetInt(PA::keyCurrentLevel, profile.current_level);
    TarselPrefs::SetInt(PA::keyTermsGDPR, profile.agree_terms_version);
    TarselPrefs::SetInt(PA::keyWeekRewardCount, profile.week_reward_count);
    TarselPrefs::SetInt(PA::keyUserGem, profile.user_gem);

    WriteDateTime(PA::keyLastSave, profile.lastSave);
    WriteDateTime(PA::keyNextPauseTimeAds, profile.next_pause_time_ads);
    WriteDateTime(PA::keyDailyReward, profile.daily_raward);
    WriteDateTime(PA::keyHourlyReward, profile.hourly_reward);
    WriteDateTime(PA::keyWeekReward, profile.week_reward);
    WriteDateTime(PA::keyRateItTime, profile.rateit_time);
    WriteDateTime(PA::keyNextSpin, profile.next_spin);
    profile.lastSave = DateTime::Now();

    // An empty map leaves the stored text as it was.
    WriteMapWhenNotEmpty(PA::keyInventory, profile.inventory);
    WriteMapWhenNotEmpty(PA::keyInventoryTheme, profile.inventory_theme);
    WriteMapWhenNotEmpty(PA::keyStars, profile.stars);
    WriteMapWhenNotEmpty(PA::keyDidPlayCount, profile.did_play_count);
    WriteMapWhenNotEmpty(PA::keyGotRewards, profile.got_rewards);
    TarselPrefs::SetString(PA::keyDecoComplete, MapText(profile.deco_complete));
    if (!profile.explained_boosters.empty())
        TarselPrefs::SetString(PA::keyExplainedBoosters, Json(profile.explained_boosters).dump());
    TarselPrefs::Save();
}

std::optional<int> UserProfileUtils::ToInt(const Json& value) {
    constexpr int64_t low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        uint64_t v = value.get<uint64_t>();
        return v <= static_cast<uint64_t>(high) ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
    }
    if (value.is_number_integer()) {
        int64_t v = value.get<int64_t>();
        return v >= low && v <= high ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
    }
    if (!value.is_number_float()) return std::nullopt;
    double v = std::nearbyint(value.get<double>());
    return std::isfinite(v) && v >= low && v <= high ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
}
