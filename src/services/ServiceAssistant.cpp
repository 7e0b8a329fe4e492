#include "services/ServiceAssistant.h"

#include "screens/UIAssistant.h"

void ServiceAssistant::LevelMapPopup(EventPopup) {
    if (UIAssistant::main) UIAssistant::main->ShowPage("MainUI");
}

bool ServiceAssistant::ShowRateIt() { return false; }
