#include "play_ui/TutorialPageTab.h"

#include "board/SessionAssistant.h"
#include "platform/engine/Engine.h"
#include "utils/EnumCommon.h"
#include "utils/Utils.h"

TutorialPageTab* TutorialPageTab::main = nullptr;
TutorialPageOuterTab* TutorialPageOuterTab::main = nullptr;
TutorialPageOuterType TutorialPageOuterTab::currentTutorial = TutorialPageOuterType::NONE;

template <>
struct Pellic::Utils::EnumMembers<TutorialPageOuterType> {
    static constexpr std::pair<TutorialPageOuterType, const char*> list[] = {
        {TutorialPageOuterType::NONE, "NONE"},
        {TutorialPageOuterType::SUBOOSTER_BOMBS, "SUBOOSTER_BOMBS"},
        {TutorialPageOuterType::SUBOOSTER_LADYBIRD, "SUBOOSTER_LADYBIRD"},
        {TutorialPageOuterType::SUBOOSTER_RAINBOW, "SUBOOSTER_RAINBOW"},
        {TutorialPageOuterType::SUBOOSTER_MOVE, "SUBOOSTER_MOVE"},
    };
};

namespace {
const bool registered = (Engine::OnReset([] {
                             TutorialPageTab::main = nullptr;
                             TutorialPageOuterTab::main = nullptr;
                             TutorialPageOuterTab::currentTutorial = TutorialPageOuterType::NONE;
                         }),
                         true);

// Shows the child named name (only its first step) and hides the others.
void ShowGroup(GameObject* tab, const std::string& name) {
    for (auto& group : tab->children()) {
        bool chosen = group->name == name;
        group->SetActive(chosen);
        if (!chosen) continue;
        for (int i = 0; i < group->childCount(); ++i) group->GetChild(i)->SetActive(i == 0);
    }
}
}  // namespace

void TutorialPageTab::OnEnable() {
    SessionAssistant* session = SessionAssistant::main;
    ShowGroup(gameObject, Pellic::Utils::EnumName(session ? session->tutorial : TutorialType::NONE));
}

void TutorialPageTab::OnDisable() {
    if (SessionAssistant::main) SessionAssistant::main->tutorial = TutorialType::NONE;
}

void TutorialPageTab::OnDestroy() {
    if (main == this) main = nullptr;
}

void TutorialPageOuterTab::OnEnable() {
    ShowGroup(gameObject, Pellic::Utils::EnumName(currentTutorial));
}

void TutorialPageOuterTab::OnDestroy() {
    if (main == this) main = nullptr;
}
