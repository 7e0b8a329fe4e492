#include "app/Scene.h"

#include "platform/engine/GameObject.h"
#include "profile/AchievementManager.h"
#include "profile/ProfileAssistant.h"
#include "utils/ContentAssistant.h"
#include "utils/ProjectParameters.h"

namespace {

// The player's data: the profile and the lifetime counters, on whichever store TarselPrefs has.
void BuildProfile(GameObject* root) {
    GameObject::Create("ProfileAssistant", root)
        ->AddComponent<ProfileAssistant>(R"({"coins":200,"hint":3,"redo":3,"shuffle":3})");
    // The totals stop at their goals; far beyond what a player reaches.
    constexpr float total = 1'000'000;
    using AM = AchievementManager;
    GameObject::Create("AchievementManager", root)
        ->AddComponent<AM>(AM::Settings{
            .AchievementList =
                {{.Key = AM::PAY_COUNT, .Progression = true, .ProgressGoal = total},
                 {.Key = AM::PLAYER_TOTAL_PLAY_COUNT, .Progression = true, .ProgressGoal = total},
                 {.Key = AM::PLAYER_TOTAL_RV_AD_COUNT, .Progression = true, .ProgressGoal = total},
                 {.Key = AM::PLAYER_TOTAL_INTER_AD_COUNT, .Progression = true, .ProgressGoal = total},
                 {.Key = AM::INSTALLED_COMPLETED}},
            .AutoSave = true});
}

}  // namespace

void BuildScene() {
    GameObject* root = GameObject::Create("Game");
    GameObject::Create("ProjectParameters", root)->AddComponent<ProjectParameters>();
    GameObject::Create("ContentAssistant", root)->AddComponent<ContentAssistant>(
        std::vector<ContentAssistant::ContentAssistantItem>{});
    BuildProfile(root);
}
