#include "app/Scene.h"

#include "platform/engine/GameObject.h"
#include "utils/ContentAssistant.h"
#include "utils/ProjectParameters.h"

void BuildScene() {
    GameObject* root = GameObject::Create("Game");
    GameObject::Create("ProjectParameters", root)->AddComponent<ProjectParameters>();
    GameObject::Create("ContentAssistant", root)->AddComponent<ContentAssistant>(
        std::vector<ContentAssistant::ContentAssistantItem>{});
}
