#include "app/SyncAssistant.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <vector>

#include "board/FieldAssistant.h"
#include "board/SessionAssistant.h"
#include "decoration/DataAssistantS.h"
#include "decoration/DecorationAssistant.h"
#include "platform/engine/Resources.h"
#include "platform/services/Http.h"
#include "profile/ProfileAssistant.h"
#include "profile/ServerAssistant.h"
#include "profile/UserProfileUtils.h"
#include "screens/UIAssistant.h"
#include "services/TrackingAssistant.h"
#include "store/AdsAssistantS.h"
#include "store/CrossAdsAssistant.h"
#include "utils/ProjectParameters.h"
#include "utils/Utils.h"

using nlohmann::json;
using Pellic::Utils::Utils;

namespace {

// Where the loading bar stands after each step; the stage's episodes fill the part between.
constexpr float titleDone = 0.3f, episodesDone = 0.9f;

bool NoPanelAnimates() {
    return CPanel::uiAnimation == 0;
}

bool InTestMode() {
    return SessionAssistant::main && SessionAssistant::main->TestMode;
}

void ShowPage(const GameContext& game, const char* page) {
    if (game.pages) game.pages->ShowPage(page);
}

void SetBusy(const GameContext& game, bool visible) {
    if (game.pages) game.pages->SetPanelVisible("LoadingSimple", visible, false);
}

// A member of the record; every member is a string, and one that is not counts as absent.
const std::string* StringMember(const json& object, const char* name) {
    auto found = object.find(name);
    return found != object.end() && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
}
}  // namespace

std::optional<int> SyncAssistant::VersionNumber(const std::string& version) {
    std::string digits = version;
    std::erase(digits, '.');
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;  // too long for an int
    return number;
}

void SyncAssistant::Start() {
    if (!InTestMode()) StartRoutine(OnStartTitle());
}

void SyncAssistant::StartImmediate() {
    StartRoutine(OnStartImmediate());
}

Routine SyncAssistant::OnStartTitle() {
    if (TrackingAssistant::main) TrackingAssistant::main->Initialize();
    if (AdsAssistantS::main) AdsAssistantS::main->Initialize();
    ShowPage(game, "TitleUI");
    SetBusy(game, true);
    co_await WaitUntil([] { return !TrackingAssistant::main || TrackingAssistant::main->IsInitialized(); });
    loadingProgress = 0.05f;

    co_await OnGetConfigInfo();
    loadingProgress = 0.25f;

    // The data goes when the application quits; so does the rest of the start-up.
    DataAssistantS* data = DataAssistantS::Instance();
    if (!data) co_return;
    data->Initialize();
    co_await WaitUntil([] {
        DataAssistantS* now = DataAssistantS::Instance();
        return !now || now->IsInitialized();
    });
    data = DataAssistantS::Instance();
    if (!data) co_return;
    if (game.profile) {
        UserProfile& profile = game.profile->local_profile;
        data->GetQuestData().UpdateQuest(profile.deco_complete);
        data->GetQuestData().UpdateMatchedQuest(profile.user_gem);
    }
    if (game.room) game.room->QuestDataInitialized = true;
    SetBusy(game, false);
    loadingProgress = titleDone;

    co_await OnStartImmediate();
}

Routine SyncAssistant::OnGetConfigInfo() {
    needtoUpdate = false;
    needtoUpdateCrossAds = false;
    // One deadline for the whole network part of the start-up (the version read and the stage's
    // downloads), however many episodes it fetches: a slow server costs at most this much.
    if (Utils::IsNetwrokAvailable() && ProjectParameters::main) {
        const double deadline = Http::client().Now() + ProjectParameters::main->server_time_out + 1;
        if (ServerAssistant::main) ServerAssistant::main->deadline = deadline;
        if (FieldAssistant::main) FieldAssistant::main->downloadDeadline = deadline;
    }
    // Offline, or with no gateway set, the read ends at once without an answer.
    if (ServerAssistant::main)
        co_await ServerAssistant::main->WaitGetVersion(
            [this](const std::string& error, const std::string& data) { OnVersionRecord(error, data); });
    if (needtoUpdate) {
        co_await Utils::WaitFor(NoPanelAnimates, 0);
        ShowPage(game, "Update");
        needtoUpdate = false;
        // The page would be gone with the next page the start-up shows: the player answers first.
        co_await WaitWhile([this] { return game.pages && game.pages->CurrentPage == "Update"; });
    }
    if (needtoUpdateCrossAds && CrossAdsAssistant::main) {
        // On the assistant, so that the download ends with it.
        co_await CrossAdsAssistant::main->StartRoutine(CrossAdsAssistant::main->LoadCrossAds(true));
        needtoUpdateCrossAds = false;
    }
    isVersionCheckDone = true;
}

Routine SyncAssistant::OnStartImmediate() {
    // A page change is refused while a panel animates (the title's popups closing).
    co_await Utils::WaitFor(NoPanelAnimates, 0);
    ShowPage(game, "Loading");
    co_await Utils::WaitFor(NoPanelAnimates, 0);
    if (InTestMode()) co_return;

    if (FieldAssistant* field = FieldAssistant::main) {
        field->LoadLocalEpiversion();
        int stage = game.profile ? game.profile->local_profile.CurrentStage() : 0;
        RoutineHandle load = field->LoadEpisode(stage, false);
        while (!load.done()) {
            float episodes =
                static_cast<float>(field->countLoadedEpisodes) / FieldAssistant::countEpisodePerStage;
            loadingProgress = titleDone + (episodesDone - titleDone) * std::min(episodes, 1.f);
            co_await NextFrame();
        }
    }
    loadingProgress = episodesDone;
    // Later loads and calls are the player's own and take their usual time-outs.
    if (FieldAssistant::main) FieldAssistant::main->downloadDeadline.reset();
    if (ServerAssistant::main) ServerAssistant::main->deadline.reset();
    if (game.profile) game.profile->ProfileStart();
    loadingProgress = 1;
}

void SyncAssistant::OnVersionRecord(const std::string& error, const std::string& data) {
    if (!error.empty() || data.empty()) return;
    json response = json::parse(data, nullptr, false);
    if (!response.is_object()) return;
    auto found = response.find("Item");
    if (found == response.end() || !found->is_object()) return;
    const json& item = *found;

    if (const std::string* version = StringMember(item, "Version")) {
        auto required = VersionNumber(*version), running = VersionNumber(Application::version);
        if (required && running && *running < *required) needtoUpdate = true;
    }
    if (const std::string* rewards = StringMember(item, "Reward")) UpdateRewardsData(*rewards);
    if (const std::string* episodes = StringMember(item, "Episode"); episodes && FieldAssistant::main)
        FieldAssistant::main->UpdateEpisodeVer(*episodes);
    if (const std::string* terms = StringMember(item, "Terms"))
        if (auto number = VersionNumber(*terms)) termsVersion = *number;
    if (const std::string* config = StringMember(item, "Config")) ApplyRemoteSettings(*config);
    if (const std::string* crossAds = StringMember(item, "CrossAds"); crossAds && CrossAdsAssistant::main) {
        CrossAdsAssistant::main->GenerateCrossAds(*crossAds);
        needtoUpdateCrossAds = true;
    }
}

void SyncAssistant::UpdateRewardsData(const std::string& data) {
    if (data.empty() || !ProjectParameters::main) return;
    json tables = json::parse(data, nullptr, false);
    if (!tables.is_object()) return;
    ProjectParameters& parameters = *ProjectParameters::main;
    auto apply = [&tables](const char* name, std::vector<PieceReward>& list) {
        auto table = tables.find(name);
        if (table == tables.end() || !table->is_array()) return;
        // Entries past the end of the local list have no place to go and are left out.
        for (size_t i = 0; i < table->size() && i < list.size(); ++i) {
            const json& entry = (*table)[i];
            if (!entry.is_object()) continue;
            if (const std::string* id = StringMember(entry, "id")) list[i].id = *id;
            if (auto count = entry.find("num"); count != entry.end())
                if (auto value = UserProfileUtils::ToInt(*count))
                    list[i].count = std::clamp(*value, 0, PieceReward::maxCount);
        }
    };
    apply("daily", parameters.dailyRewards);
    apply("hourly", parameters.hourlyRewards);
    apply("tournament", parameters.tournamentRewards);
}

void SyncAssistant::ApplyRemoteSettings(const std::string& config) {
    if (!ProjectParameters::main) return;
    json settings = json::parse(config, nullptr, false);
    if (!settings.is_object()) return;  // nothing usable: the scene's values stay
    ProjectParameters& parameters = *ProjectParameters::main;
    const std::pair<const char*, int*> fields[] = {
        {"ct_wait_time_reward_ads", &parameters.wait_time_reward_ads},
        {"ct_count_interstitial", &parameters.count_interstitial},
        {"ct_block_interstitial_level", &parameters.block_interstitial_level},
        {"ct_block_interstitial_minutes", &parameters.block_interstitial_minutes},
        {"on_move_video", &parameters.on_move_video},
        {"on_move_extra", &parameters.on_move_extra},
    };
    for (auto [name, field] : fields)
        if (auto value = settings.find(name); value != settings.end())
            if (auto number = UserProfileUtils::ToInt(*value)) *field = *number;
}
