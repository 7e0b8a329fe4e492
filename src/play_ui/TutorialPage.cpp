#include "play_ui/TutorialPage.h"

#include <cmath>

#include "board/BoxAssistant.h"
#include "board/LevelProfile.h"
#include "board/SessionAssistant.h"
#include "board/Slot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "play_ui/TutorialPageTab.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "utils/ContentAssistant.h"
#include "utils/Utils.h"

using Pellic::Utils::Utils;

namespace {
bool NoPanelAnimates() {
    return CPanel::uiAnimation == 0;
}
bool CanIWait() {
    return SessionAssistant::main && SessionAssistant::main->CanIWait();
}
int TrayCount() {
    return BoxAssistant::main ? BoxAssistant::main->GetSlotCount() : 0;
}
bool OnTutorialPage(const GameContext& game) {
    return game.pages && game.pages->CurrentPage == "Tutorial";
}
}  // namespace

void TutorialPage::Awake() {
    if (!imgBG) {
        GameObject* above = gameObject->parent();
        for (int i = 1; i < 3 && above; ++i) above = above->parent();
        if (above) imgBG = above->GetComponent<Image>();
    }
    if (bntNext) bntNext->AddListener([this] { PressNext(); });
    if (bntSkip) bntSkip->AddListener([this] { PressSkip(); });
}

void TutorialPage::OnEnable() {
    lessonShown = false;
    if (waitforuserinter)
        StartRoutine(Waiting());
    else
        SetEnable(true);
}

void TutorialPage::OnDisable() {
    SetRestoreLayer();
    // A booster lesson ends when its button has taken the player back to the field.
    if (lessonShown && waitforuserinter && !OnTutorialPage(game) && LevelProfile::main)
        LevelProfile::main->tutorial = TutorialType::NONE;
}

void TutorialPage::PressNext() {
    gameObject->SetActive(false);
    if (nextPage)
        nextPage->SetActive(true);
    else
        EndTutorial("complete");
}

void TutorialPage::EndTutorial(const std::string&) {
    SetRestoreLayer();
    if (game.pages) game.pages->ShowPage("Field");
    if (LevelProfile::main) LevelProfile::main->tutorial = TutorialType::NONE;
}

void TutorialPage::SetEnable(bool active) {
    if (imgBG) imgBG->SetEnabled(active);
    if (active) lessonShown = true;
    for (auto& child : gameObject->children())
        if (!IsLifted(child.get()) && child.get() != objHand) child->SetActive(active);
}

void TutorialPage::SetRestoreLayer() {
    if (txtText) txtText->SetActive(false);
    if (imgBG) imgBG->SetEnabled(false);
    if (bntSkip) bntSkip->gameObject->SetActive(false);
    if (bntNext) bntNext->gameObject->SetActive(false);
    if (objHand) {
        GameObject::Destroy(objHand);
        objHand = nullptr;
    }
    if (bntSetting) bntSetting->SetActive(true);
    PutTilesBack();
}

bool TutorialPage::IsLifted(const GameObject* o) const {
    for (const LiftedTile& t : lifted)
        if (Slot::all.Get(t.place) == t.tile && t.tile->gameObject == o) return true;
    return false;
}

void TutorialPage::Lift() {
    std::vector<Slot*> tiles;
    for (const int3& place : slotpoint)
        if (Slot* tile = Slot::all.Get(place))
            tiles.push_back(tile);  // a place without a tile is passed over
    // Last listed first, so the first listed ends up drawn on top.
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        (*it)->gameObject->SetParent(gameObject, true);
        lifted.push_back({*it, (*it)->coord});
    }
}

void TutorialPage::PutTilesBack() {
    for (const LiftedTile& t : lifted)
        if (Slot::all.Get(t.place) == t.tile && Slot::folder && !t.tile->gameObject->destroyPending())
            t.tile->gameObject->SetParent(Slot::folder, true);
    lifted.clear();
    Slot::SiblingSortSlots();
}

void TutorialPage::PointHandAt(const Slot& tile) {
    if (!objHand && ContentAssistant::main)
        objHand = ContentAssistant::main->GetItem("TutorialHand", gameObject);
    auto* hand = objHand ? objHand->GetComponent<RectTransform>() : nullptr;
    auto* area = GetComponent<RectTransform>();
    if (!hand || !area || !Camera::main) return;
    Rect box = area->CanvasRect();
    Vector2 at = Camera::main->WorldToScreenPoint(tile.transform().position());
    hand->anchorMin = hand->anchorMax = {0, 0};
    hand->anchoredPosition = at - Vector2{box.x, box.y};
    objHand->SetAsLastSibling();
}

Routine TutorialPage::Waiting() {
    SetEnable(false);
    if (bntSetting) bntSetting->SetActive(false);
    co_await Utils::WaitFor(NoPanelAnimates, 0);
    TutorialType kind = LevelProfile::main ? LevelProfile::main->tutorial : TutorialType::NONE;
    bool boardLesson = false;
    switch (kind) {
        case TutorialType::MATCH_BASIC: {
            co_await Utils::WaitFor(CanIWait, 0);
            SetEnable(true);
            Lift();
            boardLesson = true;
            std::vector<LiftedTile> order(lifted.rbegin(), lifted.rend());  // back in the listed order
            while (true) {
                Slot* next = nullptr;
                for (const LiftedTile& t : order)
                    if (Slot::all.Get(t.place) == t.tile && t.tile->status == Slot::Status::Idle) {
                        next = t.tile;
                        break;
                    }
                if (!next) break;
                PointHandAt(*next);
                int3 place = next->coord;
                co_await WaitWhile([next, place] {
                    return Slot::all.Get(place) == next && next->status == Slot::Status::Idle;
                });
            }
            break;
        }
        case TutorialType::BOOSTER_REDO:
        case TutorialType::BOOSTER_SHUFFLE:
            co_await WaitUntil([] { return TrayCount() >= 2; });
            SetEnable(true);
            break;
        case TutorialType::BOOSTER_HINT:
            co_await WaitUntil([] { return TrayCount() >= 1; });
            co_await Utils::WaitFor(CanIWait, 0);
            SetEnable(true);
            break;
        case TutorialType::NONE:
            break;
    }
    if (!boardLesson) co_await WaitWhile([this] { return OnTutorialPage(game); });
    SetRestoreLayer();
    co_await Utils::WaitFor(CanIWait, 0.5f);
    PressNext();
}

void TutorialHand::Update() {
    // The finger's tip rests on the place and the hand bobs below it, while someone looks; then it
    // holds still where it is, like every endless motion.
    if (!Engine::attended()) return;
    if (GameObject* finger = gameObject->Find("Finger"))
        if (auto* rt = finger->GetComponent<RectTransform>()) {
            rt->anchoredPosition =
                rest + away * (0.5f + 0.5f * std::sin(static_cast<float>(Time::realtimeSinceStartup) * 6));
            Engine::RequestRedraw();
        }
}
