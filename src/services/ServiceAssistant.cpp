#include "services/ServiceAssistant.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "screens/UIAssistant.h"

std::string ServiceAssistant::storePageUrl;

namespace {
const bool registered = (Engine::OnReset([] { ServiceAssistant::storePageUrl.clear(); }), true);
}

void ServiceAssistant::LevelMapPopup(EventPopup) {
    if (UIAssistant::main) UIAssistant::main->ShowPage("MainUI");
}

bool ServiceAssistant::ShowRateIt() {
    return false;
}

void ServiceAssistant::DownloadUpdate() {
    if (!storePageUrl.empty()) Application::OpenURL(storePageUrl);
    // Back to the page under it, so the start-up that waits on the answer goes on.
    if (UIAssistant::main && UIAssistant::main->CurrentPage == "Update")
        UIAssistant::main->ShowPreviousPage();
}
