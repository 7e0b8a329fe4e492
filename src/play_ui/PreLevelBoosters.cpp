/*
 * Lets the player equip boosters before a level and puts them to work once it is in play. The
 * buttons keep the equipped keys in one static bag; Play loads the stage, deals one waiting
 * SUBooster per key onto the field, then loads the level. Each SUBooster spends and applies its
 * item only when its own session is ready, and destroys itself either way. The deal must come
 * before the level is loaded, since it numbers the coming session as the current count plus one.
 */
#include "play_ui/PreLevelBoosters.h"

#include <algorithm>
#include <map>

#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/SessionAssistant.h"
#include "board/Slot.h"
#include "platform/engine/Engine.h"
#include "play_ui/BoosterButton.h"
#include "play_ui/BoosterExplanation.h"
#include "play_ui/TutorialPageTab.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/ItemCounter.h"
#include "screens/ItemMask.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"
#include "services/TrackingAssistant.h"
#include "utils/Utils.h"
#include "utils/ItemCatalogue.h"

// Equipped keys in the order they were chosen. SetEquiped checks before adding, so it never puts a
// key in twice. The bag outlasts the popup, so a choice stays until it is undone, locked or used
// up.
std::vector<std::string> SUBoosterButton::bag;
// Below 1 means that no level was asked for.
int PreLevelPopup::level = 0;

namespace {
// The comma expression registers the reset during static initialisation; the true merely gives the
// constant a value. Without the reset, choices would carry over into a restarted engine.
const bool registered = (Engine::OnReset([] {
                             SUBoosterButton::bag.clear();
                             PreLevelPopup::level = 0;
                         }),
                         true);

}  // namespace

void SUBoosterButton::Awake() {
    if (!button) button = GetComponent<Button>();
    // The true includes inactive children, since one half of the badge may be hidden at this
    // point.
    for (ItemCounter* counter : gameObject->GetComponentsInChildren<ItemCounter>(true)) {
        counter->itemID = boosterItemId;
        counter->Refresh();
    }
    for (ItemMask* mask : gameObject->GetComponentsInChildren<ItemMask>(true)) {
        mask->itemID = boosterItemId;
        mask->Refresh();
    }
    if (button) button->AddListener([this] { OnClick(); });
    SetEquiped(false);  // a new button never starts equipped
}

void SUBoosterButton::OnEnable() {
    int current = game.profile ? game.profile->local_profile.current_level : 0;
    bool locked = current < limit_level;
    if (inactive) inactive->SetActive(locked);
    if (active) active->SetActive(!locked);
    if (button) button->SetInteractable(active ? active->activeInHierarchy() : !locked);
    if (txtLimitLevel) Ui::SetCaption(txtLimitLevel, Ui::Tr("level_short", {std::to_string(limit_level)}));
    // Done before the bag is read below, so a locked booster shows as not equipped. With a limit
    // of 8, a player at level 7 finds it locked and one at level 8 finds it open.
    if (locked) std::erase(bag, boosterItemId);
    SetEquiped(std::find(bag.begin(), bag.end(), boosterItemId) != bag.end());
    if (boosterTitle && boosterTitle->activeInHierarchy()) boosterTitle->SetActive(!bag.empty());
}

void SUBoosterButton::SetEquiped(bool value) {
    if (_equiped == value) return;
    _equiped = value;
    if (selected) selected->SetActive(value);
    if (unselected) unselected->SetActive(!value);
    bool held = std::find(bag.begin(), bag.end(), boosterItemId) != bag.end();
    if (value && !held) bag.push_back(boosterItemId);
    if (!value && held) std::erase(bag, boosterItemId);
}

// Equipping costs nothing yet; the item is spent in SUBooster::Apply. With none left, the press
// opens the store, which is told the item through the static boosterSelectedId.
void SUBoosterButton::OnClick() {
    if (game.profile->local_profile[boosterItemId] >= 1) {
        SetEquiped(!_equiped);
        if (boosterTitle) boosterTitle->SetActive(!bag.empty());
        // Describes the latest choice still in the bag: with A then B equipped, dropping B brings
        // back the text of A.
        if (boosterDesc && !bag.empty()) Ui::SetCaption(boosterDesc, Ui::Tr("pack_" + bag.back()));
        return;
    }
    BoosterButton::boosterSelectedId = boosterItemId;
    game.pages->StackPage("StoreBooster", true);
}

void SUBoosterButton::Generate(GameObject* parent, const GameContext& game) {
    Deal(parent, game, bag, false);
}

void SUBoosterButton::Deal(GameObject* parent, const GameContext& game, const std::vector<std::string>& keys,
                           bool paid) {
    for (const std::string& key : keys) {
        const Item* kind = ItemCatalogue::Current().Find(key);
        if (!kind || kind->use != Item::Use::AtStart) continue;  // a kind this board has no effect for
        GameObject* o = GameObject::Create("SUBooster_" + key, parent);
        // Kept inactive while its fields are set, because OnEnable starts the routine that reads
        // them.
        o->SetActive(false);
        auto* booster = o->AddComponent<SUBooster>(game);
        booster->id = key;
        booster->wait = kind->wait;
        booster->session = SessionAssistant::session_count_play + 1;  // the level about to start
        booster->paid = paid;
        o->SetActive(true);
    }
}

void SUBooster::OnEnable() {
    StartRoutine(Act());
}

Routine SUBooster::Act() {
    using Pellic::Utils::Utils;
    co_await Utils::WaitFor([] { return !SessionAssistant::main || SessionAssistant::main->tutorial == TutorialType::NONE; }, 0);
    co_await Utils::WaitFor([] { return CPanel::uiAnimation == 0; }, 0);
    co_await Utils::WaitFor(
        [this] {
            // A changed count also ends the wait, or the object would linger after its level was
            // left. Dealt at count 4, it belongs to session 5; if the count reads 6, it goes
            // without spending anything.
            return SessionAssistant::main->CanIWait() || SessionAssistant::session_count_play != session;
        },
        wait);
    // Its level was left before play began: the item stays the player's.
    if (SessionAssistant::session_count_play == session) Apply();
    GameObject::Destroy(gameObject);
}

void SUBooster::Apply() {
    // Spent only now that it acts, and once for a level however often it is restarted.
    if (!paid) {
        UserProfile& profile = game.profile->local_profile;
        profile[id] = std::max(0, profile[id] - 1);
        // The last one is gone, so it leaves the bag too; otherwise the next popup would show an
        // item equipped that the player no longer has.
        if (profile[id] == 0) std::erase(SUBoosterButton::bag, id);
        ItemCounter::RefreshAll();
        TrackingAssistant::EventItemUsed("booster", 1, "prelevel", id);
    }
    SessionAssistant::main->startBoosters.push_back(id);
    SessionAssistant::main->ApplyAtOnce(id);
    SessionAssistant::main->useBooster = SessionAssistant::BOOSTER_USE::BOOSTER;
}

void PreLevelPopup::Open(const GameContext& game, int number) {
    // Set before the page is shown, as OnEnable reads it.
    level = number;
    if (game.pages) game.pages->ShowPage("LevelStart");
}

void PreLevelPopup::OnEnable() {
    // Shown without a level asked for, it offers the level the player is at.
    if (level < 1) level = game.profile ? game.profile->local_profile.current_level : 1;
    if (title) Ui::SetCaption(title, Ui::Tr("levelN", {std::to_string(level)}));
    int earned = game.profile ? game.profile->local_profile.GetStars(level) : 0;
    for (size_t i = 0; i < stars.size(); ++i) stars[i]->SetActive(static_cast<int>(i) < earned);
    StartRoutine(Explain());
}

Routine PreLevelPopup::Explain() {
    // Once the page change that shows the popup is over: it hides every panel not of the page.
    co_await EndOfFrame();
    BoosterExplanation::ShowDue(game);
}

void PreLevelPopup::Play() {
    // A press while a page is still animating is ignored. The level is passed by value, so the
    // routine keeps its number even if the static changes during loading.
    if (CPanel::uiAnimation == 0) StartRoutine(Start(level));
}

Routine PreLevelPopup::Start(int number) {
    if (FieldAssistant::main)
        co_await FieldAssistant::main->LoadEpisode(FieldAssistant::GetStage(number), true);
    // Without a field panel nothing is dealt and the level still starts; the bag keeps its keys.
    if (CPanel* field = game.pages->FindPanel("Field")) SUBoosterButton::Generate(field->gameObject, game);
    Level::LoadLevel(number, true);
}
