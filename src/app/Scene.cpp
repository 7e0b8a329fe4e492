#include "app/Scene.h"

#include "app/Pages.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "screens/UIAssistant.h"
#include "utils/ContentAssistant.h"
#include "utils/ProjectParameters.h"

void BuildScene() {
    GameObject* root = GameObject::Create("Game");
    GameObject::Create("ProjectParameters", root)->AddComponent<ProjectParameters>();
    GameObject::Create("ContentAssistant", root)->AddComponent<ContentAssistant>(
        std::vector<ContentAssistant::ContentAssistantItem>{});

    GameObject::Create("Main Camera")->AddComponent<Camera>();

    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    ui->AddComponent<RectTransform>()->Stretch();
    BuildPages(*ui->AddComponent<UIAssistant>());
}
