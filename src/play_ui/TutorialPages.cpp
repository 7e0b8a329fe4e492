#include "play_ui/TutorialPages.h"

#include "play_ui/BoosterButton.h"
#include "play_ui/PlayPages.h"
#include "play_ui/TutorialPage.h"
#include "play_ui/TutorialPageTab.h"
#include "screens/IPhoneX.h"
#include "screens/ScreenWide.h"
#include "screens/Skin.h"
#include "screens/Ui.h"
#include "utils/ContentAssistant.h"
#include "utils/ItemCatalogue.h"

namespace {

using namespace Skin::Palette;

// A speech bubble with the step's words.
GameObject* Bubble(GameObject* step, const Ui::Caption& words, float y) {
    GameObject* bubble = Ui::Node("Text", step, {0.5f, 0}, {0, y}, {900, 260});
    Ui::AddImage(bubble, Skin::Panel());
    Ui::Label(bubble, "Words", words, Skin::bodySize, ink, {0.5f, 0.5f}, {0, 4}, {800, 200},
              FontStyle::Regular);
    return bubble;
}

TutorialPage* Step(GameObject* group, const std::string& name, bool waits, const GameContext& game) {
    GameObject* o = Ui::Node(name, group);
    o->SetActive(false);
    auto* step = o->AddComponent<TutorialPage>(game);
    step->waitforuserinter = waits;
    return step;
}

// At the right end of the star bar, beside it (the bar ends 190 canvas pixels from the right edge), and
// moved down with it under a notch.
Button* SkipButton(GameObject* step) {
    Button* skip = Ui::MakeButton(step, "Skip", Ui::Tr("tutorial_skip"), {1, 1}, {-105, -190}, {170, 80},
                                  nullptr, {Color{0, 0, 0, 0.35f}, white, 40});
    skip->gameObject->AddComponent<IPhoneX>();
    return skip;
}

void MatchLesson(GameObject* tab, GameObject* settings, const GameContext& game) {
    GameObject* group = Ui::Node("MATCH_BASIC", tab);
    TutorialPage* tap = Step(group, "TapThree", true, game);
    // The three tiles of one picture in the middle of the first level, as they are to be tapped.
    tap->slotpoint = {int3(0, 2, 2), int3(0, 4, 2), int3(0, 3, 3)};
    tap->txtText = Bubble(tap->gameObject, Ui::Tr("tutorial_tap"), 1480);
    tap->bntSkip = SkipButton(tap->gameObject);
    tap->bntSetting = settings;

    TutorialPage* clear = Step(group, "ClearBoard", false, game);
    clear->txtText = Bubble(clear->gameObject, Ui::Tr("tutorial_clear"), 1480);
    clear->bntNext = Ui::MakeButton(clear->gameObject, "Next", Ui::Tr("tutorial_got_it"), {0.5f, 0}, {0, 700},
                                    {380, 140}, nullptr, {green, white, 56});
    tap->nextPage = clear->gameObject;
}

// The lesson of an in-level booster of the catalogue; none for a key the catalogue does not hold.
void BoosterLesson(GameObject* tab, const char* kind, const std::string& key, const Ui::Caption& words,
                   GameObject* settings, const GameContext& game) {
    const Item* booster = ItemCatalogue::Current().Find(key);
    if (!booster) return;
    const float x = BoosterBarX(key);
    GameObject* group = Ui::Node(kind, tab);
    TutorialPage* step = Step(group, "PressBooster", true, game);
    step->txtText = Bubble(step->gameObject, words, 1000);
    step->bntSkip = SkipButton(step->gameObject);
    step->bntSetting = settings;
    // The free copy lies exactly over the field's own button.
    GameObject* bar = Ui::Node("Boosters", step->gameObject, {0.5f, 0}, {0, 160}, {1000, 220});
    AddBoosterButton(bar, *booster, game, true, "Booster");
    // A hand above it, pointing down at it.
    GameObject* hand = Ui::Node("Hand", step->gameObject, {0, 0}, {540 + x, 270}, {0, 0});
    Ui::Icon(hand, "👇", 150, {0.5f, 0.5f}, {0, 80})->gameObject->name = "Finger";
    auto* bob = hand->AddComponent<TutorialHand>();
    bob->rest = {0, 80};
    bob->away = {0, 22};
}

}  // namespace

void AddHandTemplate() {
    if (!ContentAssistant::main || ContentAssistant::main->GetTemplate("TutorialHand")) return;
    ContentAssistant::main->cItems.push_back(
        {0,
         Prefab{"TutorialHand",
                [](GameObject* parent) {
                    GameObject* hand = GameObject::Create("TutorialHand", parent);
                    hand->AddComponent<RectTransform>()->Anchor({0, 0}, {0, 0}, {0, 0});
                    Text* finger = Ui::Icon(hand, "👆", 150, {0.5f, 0.5f}, {20, -70});
                    finger->gameObject->name = "Finger";
                    hand->AddComponent<TutorialHand>();
                    return hand;
                }},
         "tutorial"});
    ContentAssistant::main->Initialize();
}

CPanel* BuildTutorialPanel(GameObject* root, GameObject* settings, const GameContext& game) {
    CPanel* panel = Ui::ScreenPanel(root, "Tutorial");
    // The darkening reaches the screen's sides; each lesson turns it on and off.
    GameObject* dim = Ui::Node("Dim", panel->gameObject);
    dim->AddComponent<ScreenWide>();
    Image* darkening = Ui::AddImage(dim, nullptr, Color{0.05f, 0.03f, 0.12f, 0.72f});
    darkening->SetEnabled(false);
    GameObject* tab = Ui::Node("Steps", panel->gameObject);
    tab->AddComponent<TutorialPageTab>();
    MatchLesson(tab, settings, game);
    BoosterLesson(tab, "BOOSTER_REDO", "redo", Ui::Tr("tutorial_undo"), settings, game);
    BoosterLesson(tab, "BOOSTER_HINT", "hint", Ui::Tr("tutorial_hint"), settings, game);
    BoosterLesson(tab, "BOOSTER_SHUFFLE", "shuffle", Ui::Tr("tutorial_shuffle"), settings, game);
    for (TutorialPage* lesson : tab->GetComponentsInChildren<TutorialPage>(true)) lesson->imgBG = darkening;
    return panel;
}

CPanel* BuildTutorialOuterPanel(GameObject* root, const GameContext& game) {
    CPanel* panel = Ui::PopupPanel(root, "Tutorial_Outer", {920, 1180}, Ui::Tr("explain_title"));
    // Presses on the dimmer and the card come up to it.
    auto* outer = panel->gameObject->AddComponent<TutorialPageOuter>(game);
    GameObject* window = Ui::WindowOf(panel);
    GameObject* tab = Ui::Node("Hints", window);
    tab->AddComponent<TutorialPageOuterTab>();
    // One hint for each booster chosen before a level: its picture, its name, what it does, the one
    // to try, and a button that says it was read.
    for (const Item* booster : ItemCatalogue::Current().StartBoosters()) {
        GameObject* group = Ui::Node(booster->key, tab);
        group->SetActive(false);
        GameObject* hint = Ui::Node("Hint", group);
        GameObject* disc = Ui::Node("Picture", hint, {0.5f, 1}, {0, -335}, {280, 280});
        Ui::AddImage(disc, Skin::Circle(), Color::Hex(0xFFE9B8));
        Ui::Icon(disc, booster->picture, 170, {0.5f, 0.5f}, {0, 6});
        Ui::Label(hint, "Name", Ui::Tr("goods_" + booster->key), Skin::headingSize, ink, {0.5f, 1}, {0, -550},
                  {800, 100});
        Ui::Label(hint, "Does", Ui::Tr("explain_" + booster->key), Skin::bodySize, ink, {0.5f, 1}, {0, -710},
                  {800, 200}, FontStyle::Regular);
        Ui::Label(hint, "Gift", Ui::Tr("explain_gift"), Skin::smallSize, inkSoft, {0.5f, 0}, {0, 320},
                  {800, 90}, FontStyle::Regular);
        Ui::MakeButton(hint, "Ok", Ui::Tr("tutorial_got_it"), {0.5f, 0}, {0, 140}, {420, 150},
                       [outer] { outer->Hide(); }, {green, white, 60});
    }
    return panel;
}
