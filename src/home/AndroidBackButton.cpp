/*
 * Decides what a press of the back key does. Awake registers one handler with the EventSystem,
 * which passes each press to the current instance; OnBackKey first deals with the states that hold
 * the key back, then looks up the current page's rule and carries it out.
 */
#include "home/AndroidBackButton.h"

#include <map>

#include "board/SessionAssistant.h"
#include "decoration/DecorationAssistant.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"

AndroidBackButton* AndroidBackButton::main = nullptr;

namespace {
// The comma expression registers the reset during static initialisation and yields true for the
// constant.
const bool registered = (Engine::OnReset([] { AndroidBackButton::main = nullptr; }), true);
}

AndroidBackButton::Rule AndroidBackButton::RuleOf(const std::string& page) {
    static const std::map<std::string, Rule> rules{
        {"TitleUI", {Action::AskToQuit}},
        {"LevelList", {Action::AskToQuit}},
        {"MainUI", {Action::AskToQuit}},
        {"Field", {Action::PauseLevel}},
        {"Tutorial", {Action::PauseLevel}},
        {"BurnLastMoves", {Action::PauseLevel}},
        {"Loading", {Action::Ignore}},
        {"YouWin", {Action::Ignore}},
        {"YouLose", {Action::Ignore}},
        {"Pause", {Action::PressButton, "Window/Resume"}},
        {"SettingInGame", {Action::PressButton, "Window/Resume"}},
        {"SettingsInGame", {Action::PressButton, "Window/Resume"}},
        {"Quitthegame", {Action::PressButton, "Window/Stay"}},
    };
    auto rule = rules.find(page);
    // A page without an entry goes back, so a new popup needs a rule only if it should do
    // something else.
    return rule == rules.end() ? Rule{Action::GoBack} : rule->second;
}

void AndroidBackButton::Awake() {
    main = this;
    // Looks main up at each press instead of capturing this, so a destroyed instance is not
    // called; without one the key counts as handled.
    EventSystem::AddBackHandler([] { return !main || main->OnBackKey(); });
}

bool AndroidBackButton::OnBackKey() {
    UIAssistant* ui = game.pages;
    // The press is swallowed here, not kept for later.
    if (!ui || CPanel::uiAnimation > 0 || ui->GetPanelVisible("LoadingSimple")) return true;
    // A purchase or a room's celebration runs to its end first.
    if (game.room && game.room->IsCheckMissionProcessing()) return true;
    // A hint over the page is put away first, the page stays.
    if (ui->GetPanelVisible("Tutorial_Outer")) {
        ui->SetPanelVisible("Tutorial_Outer", false, false);
        return true;
    }
    const std::string page = ui->CurrentPage.value_or("");
    const Rule rule = RuleOf(page);
    switch (rule.action) {
        case Action::AskToQuit:
            ui->StackPage("Quitthegame", true);
            break;
        case Action::PauseLevel:
            // Within a level the key never leads back to the pages before it.
            if (SessionAssistant::main) SessionAssistant::main->ShowPausePopup("SettingsInGame");
            break;
        case Action::Ignore:
            break;
        case Action::PressButton: {
            // The button is sought under the page's first panel only. If it is missing, hidden or
            // not interactable, the key goes back instead, so the player is not stuck on the page.
            const UIAssistant::Page* shown = ui->FindPage(page);
            GameObject* target = shown && !shown->panels.empty() && shown->panels[0]
                                     ? shown->panels[0]->gameObject->Find(rule.button)
                                     : nullptr;
            Button* button = target ? target->GetComponent<Button>() : nullptr;
            if (button && button->interactable && target->activeInHierarchy())
                button->Click();
            else
                ui->ShowPreviousPage();
            break;
        }
        case Action::GoBack:
            ui->ShowPreviousPage();
            break;
    }
    return true;
}
