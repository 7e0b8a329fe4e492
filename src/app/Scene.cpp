#include "app/Scene.h"

#include "app/Settings.h"
#include "platform/engine/GameObject.h"
#include "profile/ServerAssistant.h"
#include "utils/ContentAssistant.h"
#include "utils/ProjectParameters.h"

void BuildScene(const Settings& settings) {
    GameObject* root = GameObject::Create("Game");
    GameObject::Create("ProjectParameters", root)->AddComponent<ProjectParameters>();
    GameObject::Create("ContentAssistant", root)->AddComponent<ContentAssistant>(
        std::vector<ContentAssistant::ContentAssistantItem>{});
    ServerAssistant::Options gateway{.gatewayUrl = settings.gatewayUrl, .apiKey = settings.apiKey};
    GameObject::Create("ServerAssistant", root)->AddComponent<ServerAssistant>(gateway);
}
