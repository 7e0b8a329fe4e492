#include "play_ui/BoosterButton.h"

#include "board/SessionAssistant.h"
#include "platform/engine/Engine.h"
#include "profile/ProfileAssistant.h"
#include "screens/ItemCounter.h"
#include "screens/ItemMask.h"
#include "screens/UIAssistant.h"

std::string BoosterButton::boosterSelectedId;

namespace {
const bool registered = (Engine::OnReset([] { BoosterButton::boosterSelectedId.clear(); }), true);
}  // namespace

void BoosterButton::Awake() {
    for (ItemCounter* counter : gameObject->GetComponentsInChildren<ItemCounter>(true)) {
        counter->itemID = boosterItemId;
        counter->Refresh();
    }
    for (ItemMask* mask : gameObject->GetComponentsInChildren<ItemMask>(true)) {
        mask->itemID = boosterItemId;
        mask->Refresh();
    }
    bnt = GetComponent<Button>();
    if (bnt) bnt->AddListener([this] { OnClick(); });
}

void BoosterButton::OnClick() {
    SessionAssistant* session = SessionAssistant::main;
    if (!session || !session->CanIWait() || !session->iteraction) return;
    boosterSelectedId = boosterItemId;
    if (!isTutorial && game.profile->local_profile[boosterItemId] <= 0) {
        game.pages->StackPage("StoreBooster", true);
        return;
    }
    session->UseBooster(boosterItemId, isTutorial);
    if (isTutorial) game.pages->ShowPage("Field");
}
