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

const char* BoosterButton::KeyOf(BoosterButtonType type) {
    switch (type) {
        case BoosterButton::BoosterButtonType::Redo:
            return "redo";
        case BoosterButton::BoosterButtonType::Hint:
            return "hint";
        case BoosterButton::BoosterButtonType::Shuffle:
            return "shuffle";
    }
    return "";
}

void BoosterButton::Awake() {
    boosterItemId = KeyOf(type);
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
    if (!isTutorial && ProfileAssistant::main->local_profile[boosterItemId] <= 0) {
        UIAssistant::main->StackPage("StoreBooster", true);
        return;
    }
    switch (type) {
        case BoosterButtonType::Shuffle:
            session->BoosterShuffle(isTutorial);
            break;
        case BoosterButtonType::Hint:
            session->BoosterHint(isTutorial);
            break;
        case BoosterButtonType::Redo:
            session->BoosterReDo(isTutorial);
            break;
    }
    if (isTutorial) UIAssistant::main->ShowPage("Field");
}
