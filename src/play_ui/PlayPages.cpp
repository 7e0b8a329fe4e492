#include "play_ui/PlayPages.h"

#include "board/SessionAssistant.h"
#include "play_ui/BoosterButton.h"
#include "play_ui/CoinBubble.h"
#include "play_ui/LevelDisplay.h"
#include "play_ui/TutorialPages.h"
#include "play_ui/UIEffects.h"
#include "rewards/WinReward.h"
#include "screens/ItemCounter.h"
#include "screens/PageBook.h"
#include "screens/Skin.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"

namespace {

using namespace Skin::Palette;

SessionAssistant& Session() {
    return *SessionAssistant::main;
}

// A count badge in the corner of a button.
Text* Badge(GameObject* parent, const std::string& itemId) {
    GameObject* badge = Ui::Node("Badge", parent, {1, 1}, {-22, -22}, {76, 76});
    Ui::AddImage(badge, Skin::Circle(), red);
    Text* count = Ui::Label(badge, "Count", "0", 40, white, {0.5f, 0.5f}, {0, 2}, {64, 56});
    count->gameObject->AddComponent<ItemCounter>()->itemID = itemId;
    return count;
}

CPanel* BuildFieldPage(GameObject* root) {
    CPanel* panel = Ui::ScreenPanel(root, "Field");
    GameObject* o = panel->gameObject;
    GameObject* top = Ui::Node("Top", o, {0.5f, 1}, {0, -90}, {1080, 180});
    Text* level =
        Ui::Label(top, "Level", "Level", Skin::headingSize, white, {0.5f, 0.5f}, {0, 0}, {520, 110});
    level->shadowOffset = 5;
    level->gameObject->AddComponent<LevelNumberLabel>()->text = level;
    Ui::CoinCounter(top, {0, 0.5f}, {190, 0});
    Ui::IconButton(top, "Settings", Skin::IconSettings(), {1, 0.5f}, {-90, 0}, 120,
                   [] { Session().ShowSettingPopup(); });
    GameObject* bar = Ui::Node("Boosters", o, {0.5f, 0}, {0, 160}, {1000, 220});
    AddBoosterButton(bar, "Undo", Skin::IconUndo(), BoosterButton::BoosterButtonType::Redo, -260);
    AddBoosterButton(bar, "Hint", Skin::IconHint(), BoosterButton::BoosterButtonType::Hint, 0);
    AddBoosterButton(bar, "Shuffle", Skin::IconShuffle(), BoosterButton::BoosterButtonType::Shuffle, 260);
    return panel;
}

CPanel* BuildWinPage(GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "YouWin", {900, 1080}, "Level clear!");
    GameObject* window = Ui::WindowOf(panel);
    GameObject* starRow = Ui::Node("Stars", window, {0.5f, 1}, {0, -260}, {700, 200});
    auto* stars = starRow->AddComponent<WinStars>();
    for (int i = 0; i < 3; ++i) {
        GameObject* socket =
            Ui::Node("Socket", starRow, {0.5f, 0.5f}, {(i - 1) * 220.f, i == 1 ? 30.f : 0}, {190, 190});
        Ui::Icon(socket, "⭐", 150, {0.5f, 0.5f}, {0, 0})->color = Color{0.2f, 0.2f, 0.3f, 0.25f};
        GameObject* star = Ui::Node("Star", socket);
        Ui::Icon(star, "⭐", 150, {0.5f, 0.5f}, {0, 0});
        stars->stars.push_back(star);
    }
    GameObject* reward = Ui::Node("Reward", window, {0.5f, 0.5f}, {0, 40}, {500, 120});
    Ui::Icon(reward, Skin::IconCoin(), 90, {0.5f, 0.5f}, {-110, 0});
    Text* amount = Ui::Label(reward, "Amount", "x 50", 80, ink, {0.5f, 0.5f}, {70, 0}, {260, 110});
    GameObject* coinTarget = Ui::CoinCounter(panel->gameObject, {0, 1}, {190, -90});
    Button* twice = Ui::MakeButton(window, "Double", "×2", {0.5f, 0.5f}, {0, -130}, {420, 140}, nullptr,
                                   {blue, white, 60});
    Ui::Icon(twice->gameObject, "🎬", 56, {0, 0.5f}, {70, 6});
    Ui::MakeButton(window, "Map", "Map", {0.5f, 0}, {-200, 150}, {340, 160}, [] { Session().Quit(); },
                   {orange, white, 60});
    Ui::MakeButton(window, "Next", "Next", {0.5f, 0}, {200, 150}, {340, 160},
                   [] { Session().PlayNextLevel(); }, {green, white, 60});
    auto* win = window->AddComponent<WinReward>();
    win->txtBonusCoins = amount;
    win->winCoinStart = win->videoCoinStart = reward;
    win->winCoinTarget = win->videoCoinTarget = coinTarget;
    win->bntDouble = twice;
    win->imgDouble = twice->GetComponent<Image>();
    win->disabledColor = Color{0.7f, 0.7f, 0.75f, 1};
    win->enabledColor = blue;
    twice->AddListener([win] { win->OnClickDouble(); });
    return panel;
}

CPanel* BuildLosePage(GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "YouLose", {900, 1000}, "Tray full");
    GameObject* window = Ui::WindowOf(panel);
    Ui::Label(window, "Message", "Continue and take three tiles back?", Skin::bodySize, ink, {0.5f, 1},
              {0, -230}, {760, 150}, FontStyle::Regular);
    auto* offers = window->AddComponent<LoseOffers>();
    Button* video = Ui::MakeButton(window, "ReviveVideo", "Continue", {0.5f, 0.5f}, {0, 20}, {600, 170},
                                   [] { Session().ReviveVideo(); }, {blue, white, 64});
    Ui::Icon(video->gameObject, "🎬", 64, {0, 0.5f}, {80, 6});
    Button* coins = Ui::MakeButton(window, "ReviveCoins", "", {0.5f, 0.5f}, {0, 20}, {600, 170},
                                   [] { Session().ReviveCoins(); }, {gold, white, 64});
    Ui::Icon(coins->gameObject, Skin::IconCoin(), 72, {0.5f, 0.5f}, {-90, 6});
    Text* price = Ui::Label(coins->gameObject, "Price", "200", 64, white, {0.5f, 0.5f}, {50, 6}, {240, 100});
    price->shadowOffset = 4;
    offers->video = video->gameObject;
    offers->coins = coins->gameObject;
    offers->price = price;
    Ui::MakeButton(window, "Restart", "Restart", {0.5f, 0}, {-200, 150}, {340, 160},
                   [] { Session().RestartLevel(); }, {orange, white, 56});
    Ui::MakeButton(window, "Leave", "Leave", {0.5f, 0}, {200, 150}, {340, 160}, [] { Session().Quit(); },
                   {red, white, 56});
    return panel;
}

CPanel* BuildPausePage(GameObject* root, const char* name, const char* title) {
    CPanel* panel = Ui::PopupPanel(root, name, {820, 860}, title);
    GameObject* window = Ui::WindowOf(panel);
    Ui::MakeButton(window, "Resume", "Resume", {0.5f, 1}, {0, -300}, {560, 160},
                   [] { Session().Continue(); });
    Ui::MakeButton(window, "Restart", "Restart", {0.5f, 1}, {0, -490}, {560, 160},
                   [] { Session().RestartLevel(); }, {orange, white, 56});
    Ui::MakeButton(window, "Leave", "Leave level", {0.5f, 1}, {0, -680}, {560, 160}, [] { Session().Quit(); },
                   {red, white, 56});
    return panel;
}

// The last moves: the level is won and the time left turns into coins.
CPanel* BuildBurnLastMovesPage(GameObject* root) {
    CPanel* panel = Ui::ScreenPanel(root, "BurnLastMoves");
    GameObject* o = panel->gameObject;
    Ui::Background(o, Color::Hex(0x8EDBF0), Color::Hex(0x9FC7FF));
    Ui::Label(o, "Title", "Last moves", Skin::headingSize, white, {0.5f, 1}, {0, -160}, {900, 110})
        ->shadowOffset = 6;
    Ui::IconButton(o, "Back", Skin::IconBack(), {0, 1}, {100, -100}, 120, Ui::Back);
    return panel;
}

}  // namespace

GameObject* AddBoosterButton(GameObject* bar, const char* name, const std::string& icon,
                             BoosterButton::BoosterButtonType type, float x, bool isTutorial) {
    GameObject* o = Ui::Node(name, bar, {0.5f, 0.5f}, {x, 0}, {190, 190});
    Ui::AddImage(o, Skin::ButtonFace(), Color::Hex(0xFFF4DA));
    o->AddComponent<Button>();
    Ui::Icon(o, icon, 96, {0.5f, 0.5f}, {0, 8});
    if (isTutorial) {
        GameObject* badge = Ui::Node("Badge", o, {1, 1}, {-30, -22}, {130, 66});
        Ui::AddImage(badge, Skin::Rounded(), green);
        Ui::Label(badge, "Free", "Free", 36, white, {0.5f, 0.5f}, {0, 2}, {116, 52});
    } else {
        Badge(o, "");
    }
    o->AddComponent<BoosterButton>(type, isTutorial);  // after its badge: it names the badge's item
    return o;
}

void AddPlayPages(PageBook& book) {
    GameObject* root = book.root;
    CPanel* field = BuildFieldPage(root);
    book.Screen("Field", {field}, "Field");
    book.Screen("Tutorial", {field, BuildTutorialPanel(root, field->gameObject->Find("Top/Settings"))},
                "Field");
    book.Screen("BurnLastMoves", {BuildBurnLastMovesPage(root)});
    book.Popup("YouWin", BuildWinPage(root), 1, "Win");
    book.Popup("YouLose", BuildLosePage(root));
    book.Popup("Pause", BuildPausePage(root, "Pause", "Paused"), 0);
    CPanel* settings = BuildPausePage(root, "SettingInGame", "Settings");
    book.Popup("SettingInGame", settings, 0);
    // Both spellings of the in-game settings are asked for; they show one page.
    book.Popup("SettingsInGame", settings, 0);
    BuildTutorialOuterPanel(root);
}
