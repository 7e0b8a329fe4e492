// The gateway's answer to the version read, and the reward and settings texts it carries: applied
// to a scene of the parts they change (the house ads among them). The merged version list must keep the
// game's own form.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/SyncAssistant.h"
#include "board/FieldAssistant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "rewards/RewardTables.h"
#include "store/CrossAdsAssistant.h"
#include "utils/GameContext.h"
#include "utils/ProjectParameters.h"

namespace {

struct Scene {
    // The merged version list is written here, never into a player's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorlin-fuzz-" + std::to_string(getpid()));
    Engine engine;
    // No profile, pages or ads: the version record reaches none of them.
    GameContext game;
    SyncAssistant* sync;
    FieldAssistant* field;
    CrossAdsAssistant* ads;
    ~Scene() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Scene() {
        std::filesystem::create_directories(folder);
        Application::UseDataDir(folder);
        GameObject::Create("ProjectParameters")->AddComponent<ProjectParameters>();
        sync = GameObject::Create("SyncAssistant")->AddComponent<SyncAssistant>(game);
        field = GameObject::Create("FieldAssistant")->AddComponent<FieldAssistant>(game);
        ads = GameObject::Create("CrossAdsAssistant")->AddComponent<CrossAdsAssistant>(game);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scene scene;
    const std::string text(reinterpret_cast<const char*>(data), size);
    scene.field->episodever.clear();
    scene.ads->crossAds.clear();
    scene.sync->OnVersionRecord("", text);
    // The same text as each member the record carries.
    nlohmann::json record = {
        {"Item",
         {{"Reward", text}, {"Config", text}, {"Episode", text}, {"Terms", text}, {"CrossAds", text}}}};
    scene.sync->OnVersionRecord("", record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    scene.sync->UpdateRewardsData(text);
    RewardTables::Apply(*ProjectParameters::main, text);
    SyncAssistant::VersionNumber(text);
    for (const auto& [key, version] : scene.field->episodever)
        if (!FieldAssistant::EpisodeNumber(key) || version < 0 || version > FieldAssistant::maxEpisodeVersion)
            std::abort();
    // Every house ad kept can show its picture and open its link on the web, nothing else.
    auto web = [](const std::string& url) {
        return url.starts_with("https://") || url.starts_with("http://");
    };
    for (const auto& ad : scene.ads->crossAds)
        if (ad.title.empty() || !web(ad.imgUrl) || !web(ad.link)) std::abort();
    for (const auto& reward : ProjectParameters::main->dailyRewards)
        if (reward.count > PieceReward::maxCount) std::abort();
    return 0;
}
