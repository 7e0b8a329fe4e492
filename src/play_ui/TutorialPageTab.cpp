#include "play_ui/TutorialPageTab.h"

#include "board/SessionAssistant.h"
#include "platform/engine/Engine.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "utils/EnumCommon.h"
#include "utils/Utils.h"

std::string TutorialPageOuterTab::currentTutorial;

namespace {
const bool registered = (Engine::OnReset([] { TutorialPageOuterTab::currentTutorial.clear(); }), true);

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

void TutorialPageOuterTab::OnEnable() {
    ShowGroup(gameObject, currentTutorial);
}

void TutorialPageOuter::OnEnable() {
    armed = false;
    if (waitforuserinter) StartRoutine(Arm());
}

void TutorialPageOuter::Hide() {
    armed = false;
    if (game.pages) game.pages->SetPanelVisible("Tutorial_Outer", false, false);
}

Routine TutorialPageOuter::Arm() {
    co_await Pellic::Utils::Utils::WaitFor([] { return CPanel::uiAnimation == 0; }, 0);
    armed = true;
}
