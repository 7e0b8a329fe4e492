#include "app/Pages.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/MapPages.h"
#include "app/PlayPages.h"
#include "app/Skin.h"
#include "app/Startup.h"
#include "app/Ui.h"
#include "board/SessionAssistant.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "screens/NestedScrollManager.h"
#include "screens/ScrollScript.h"
#include "screens/UIAssistant.h"

namespace {

using namespace Skin::Palette;

// The screens a popup can open over; a popup leaves them as they are.
std::vector<CPanel*> screens;

UIAssistant::Page ScreenPage(const std::string& name, std::vector<CPanel*> panels,
                             std::string soundtrack = "-") {
    return {name, std::move(panels), {}, std::move(soundtrack), true, 1};
}

UIAssistant::Page PopupPage(const std::string& name, CPanel* popup, float timeScale = 1,
                            std::string soundtrack = "-") {
    return {name, {popup}, screens, std::move(soundtrack), true, timeScale};
}

void Back() {
    UIAssistant::main->ShowPreviousPage();
}

GameObject* Background(GameObject* panel, Color top, Color bottom) {
    GameObject* back = Ui::Node("Background", panel);
    Ui::AddImage(back, Skin::Gradient(top, bottom));
    return back;
}

// A tile as a decoration: a raised rounded square with a picture on it.
void DecorTile(GameObject* parent, const std::string& emoji, Vector2 at, float size, float angle) {
    GameObject* tile = Ui::Node("Tile", parent, {0.5f, 0.5f}, at, {size, size});
    Ui::AddImage(tile, Skin::ButtonFace(), Color::Hex(0xFFFDF6));
    tile->transform.localEulerAngles.z = angle;
    Ui::Icon(tile, emoji, static_cast<int>(size * 0.52f), {0.5f, 0.5f}, {0, 8});
}

void BuildTitle(GameObject* root) {
    CPanel* panel = Ui::ScreenPanel(root, "TitleUI");
    screens.push_back(panel);
    GameObject* o = panel->gameObject;
    Background(o, Color::Hex(0x7FD6F5), Color::Hex(0xB79CFF));
    GameObject* stack = Ui::Node("Tiles", o, {0.5f, 0.5f}, {0, 0}, {900, 600});
    const char* pictures[] = {"\xF0\x9F\x8D\x93", "\xF0\x9F\x90\xBC", "\xF0\x9F\x8C\xBB", "\xF0\x9F\x8D\x8B",
                              "\xF0\x9F\x90\xB3", "\xF0\x9F\x8D\x84", "\xF0\x9F\x8E\x88"};
    Vector2 places[] = {{-250, -40}, {-85, 40}, {85, -20}, {250, 50}, {-170, 170}, {0, 200}, {170, 160}};
    float angles[] = {-8, 4, -3, 7, 5, -6, 3};
    for (int i = 0; i < 7; ++i) DecorTile(stack, pictures[i], places[i], 190, angles[i]);
    Text* title = Ui::Label(o, "Title", "Quorlin", 190, white, {0.5f, 0.8f}, {0, 0}, {1000, 240});
    title->shadowOffset = 10;
    title->shadowColor = Color{0.25f, 0.12f, 0.45f, 0.45f};
    Ui::Label(o, "Tagline", "match three, clear the board", Skin::bodySize, white, {0.5f, 0.8f}, {0, -150},
              {900, 70}, FontStyle::Regular);
    Button* play = Ui::MakeButton(o, "Play", "Play", {0.5f, 0.24f}, {0, 0}, {560, 180},
                                  [] { UIAssistant::main->ShowPage("MainUI"); }, {green, white, 80});
    // A gentle breathing invites the first tap.
    DOScale(play->transform(), 1.05f, 0.9f)
        ->SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetRealtime();
    Ui::Label(o, "Version", "v" + Application::version, Skin::smallSize, white.WithAlpha(0.8f), {0.5f, 0},
              {0, 60}, {600, 50}, FontStyle::Regular);
}

constexpr float TabBarHeight = 230;

// One page of the main screen's strip; the home page's content is added by its own builder.
GameObject* StripPage(GameObject* content, const std::string& name, const std::string& title) {
    float index = static_cast<float>(content->childCount());
    GameObject* page = GameObject::Create(name, content);
    auto& rt = *page->AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0, 1};
    rt.pivot = {0, 0.5f};
    rt.sizeDelta = {Canvas::referenceWidth, 0};
    rt.anchoredPosition = {index * Canvas::referenceWidth, 0};
    Ui::Label(page, "Title", title, Skin::headingSize, white, {0.5f, 1}, {0, -150}, {900, 110})
        ->shadowOffset = 6;
    return page;
}

void BuildMainUI(GameObject* root, CPanel*& panelOut) {
    CPanel* panel = Ui::ScreenPanel(root, "MainUI");
    panelOut = panel;
    GameObject* o = panel->gameObject;
    Background(o, Color::Hex(0x8EDBF0), Color::Hex(0xA9B8FF));

    GameObject* strip = Ui::Node("Strip", o);
    Ui::Rect(strip).sizeDelta = {0, -TabBarHeight};
    Ui::Rect(strip).anchoredPosition = {0, TabBarHeight / 2};
    Ui::AddImage(strip, nullptr, Color::clear());  // catches the drags between the pages' contents
    strip->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", strip);
    auto& contentRect = *content->AddComponent<RectTransform>();
    contentRect.anchorMin = {0, 0};
    contentRect.anchorMax = {0, 1};
    contentRect.pivot = {0, 0.5f};
    contentRect.sizeDelta = {Canvas::referenceWidth * NestedScrollManager::SIZE, 0};
    auto* scroll = strip->AddComponent<ScrollRect>();
    scroll->content = &contentRect;
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->inertia = false;  // the strip glides to whole pages by itself
    scroll->movementType = ScrollRect::MovementType::Clamped;
    GameObject* barObject = Ui::Node("Scrollbar", strip, {0.5f, 0}, {0, 6}, {Canvas::referenceWidth, 8});
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->size = 1.f / NestedScrollManager::SIZE;
    barObject->SetActive(false);  // the strip shows its place by the tab bar instead
    scroll->BindScrollbar(bar, true);
    auto* nested = strip->AddComponent<NestedScrollManager>();
    nested->scrollbar = bar;
    nested->contentTr = content;

    StripPage(content, "Store", "Store");
    StripPage(content, "Decoration", "Decoration");
    GameObject* home = GameObject::Create("Home", content);
    auto& homeRect = *home->AddComponent<RectTransform>();
    homeRect.anchorMin = {0, 0};
    homeRect.anchorMax = {0, 1};
    homeRect.pivot = {0, 0.5f};
    homeRect.sizeDelta = {Canvas::referenceWidth, 0};
    homeRect.anchoredPosition = {2 * Canvas::referenceWidth, 0};
    BuildHomePage(home);
    StripPage(content, "Themes", "Themes");
    StripPage(content, "Settings", "Settings");

    GameObject* tabBar =
        Ui::Node("TabBar", o, {0.5f, 0}, {0, TabBarHeight / 2}, {Canvas::referenceWidth, TabBarHeight});
    Ui::AddImage(tabBar, Skin::Rounded(), Color::Hex(0x4B3F72));
    GameObject* sliderObject = Ui::Node("TabSlider", tabBar);
    auto* slider = sliderObject->AddComponent<Slider>();
    slider->interactable = false;
    GameObject* handle = Ui::Node("Handle", sliderObject, {0.5f, 0.5f}, {0, 0}, {216, -24});
    Ui::AddImage(handle, Skin::Rounded(), Color::Hex(0x6E5FA8));
    slider->handleRect = &Ui::Rect(handle);
    Ui::Rect(sliderObject).Anchor({0.5f, 0.5f}, {0, 0}, {4 * 216.f, TabBarHeight});
    nested->tabSlider = slider;
    nested->tabSliderHandle = &Ui::Rect(handle);
    const char* icons[] = {"🛒", "🛋️", "🗺️", "🎨", "⚙️"};
    const char* names[] = {"Store", "Room", "Map", "Themes", "Settings"};
    for (int i = 0; i < NestedScrollManager::SIZE; ++i) {
        float width = Canvas::referenceWidth / NestedScrollManager::SIZE;
        GameObject* tab = Ui::Node(std::string("Tab") + names[i], tabBar, {0, 0.5f},
                                   {width * (static_cast<float>(i) + 0.5f), 0}, {width, TabBarHeight});
        Ui::AddImage(tab, nullptr, Color::clear());
        tab->AddComponent<Button>()->AddListener([i] {
            if (NestedScrollManager::main) NestedScrollManager::main->TabClick(i);
        });
        GameObject* icon = Ui::Node("Icon", tab, {0.5f, 0.5f}, {0, 0}, {120, 120});
        Ui::Icon(icon, icons[i], 84, {0.5f, 0.5f}, {0, 10});
        Ui::Label(tab, "Label", names[i], Skin::smallSize, white, {0.5f, 0}, {0, 36}, {width, 50});
        nested->BtnRect[static_cast<size_t>(i)] = &Ui::Rect(tab);
    }
}

void BuildLoading(GameObject* root) {
    CPanel* panel = Ui::ScreenPanel(root, "Loading");
    screens.push_back(panel);
    GameObject* o = panel->gameObject;
    Background(o, Color::Hex(0x7FD6F5), Color::Hex(0xB79CFF));
    Text* title = Ui::Label(o, "Title", "Quorlin", 150, white, {0.5f, 0.6f}, {0, 0}, {1000, 200});
    title->shadowOffset = 8;
    Ui::Label(o, "Status", "Loading…", Skin::bodySize, white, {0.5f, 0.4f}, {0, 70}, {800, 70},
              FontStyle::Regular);
    GameObject* track = Ui::Node("Progress", o, {0.5f, 0.4f}, {0, 0}, {700, 44});
    Ui::AddImage(track, Skin::Rounded(), Color{1, 1, 1, 0.4f});
    GameObject* fill = Ui::Node("Fill", track);
    Ui::Rect(fill).Stretch(6);
    auto* bar = Ui::AddImage(fill, Skin::Rounded(), gold);
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0;
    ShowStartupProgress(bar);
}

// The busy overlay: shown while the game waits on a video, a purchase or a download.
void BuildLoadingSimple(GameObject* root) {
    CPanel* panel = Ui::ScreenPanel(root, "LoadingSimple");
    GameObject* o = panel->gameObject;
    Ui::AddImage(o, nullptr, Color{0, 0, 0, 0.45f});
    GameObject* spinner = Ui::Node("Spinner", o, {0.5f, 0.5f}, {0, 0}, {160, 160});
    for (int i = 0; i < 8; ++i) {
        float a = i * Mathf::PI / 4;
        GameObject* dot =
            Ui::Node("Dot", spinner, {0.5f, 0.5f}, {std::cos(a) * 60, std::sin(a) * 60}, {30, 30});
        Ui::AddImage(dot, Skin::Circle(), white.WithAlpha(0.3f + 0.7f * i / 7.f));
    }
    DORotate(spinner->transform, -360, 1.2f)
        ->SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental)
        .SetRealtime();
}

// A page whose content comes later: its title on the game's background and a way back.
CPanel* BuildPlaceholderScreen(GameObject* root, const std::string& name, const std::string& title) {
    CPanel* panel = Ui::ScreenPanel(root, name);
    screens.push_back(panel);
    GameObject* o = panel->gameObject;
    Background(o, Color::Hex(0x8EDBF0), Color::Hex(0x9FC7FF));
    Ui::Label(o, "Title", title, Skin::headingSize, white, {0.5f, 1}, {0, -160}, {900, 110})->shadowOffset =
        6;
    Ui::IconButton(o, "Back", Skin::IconBack(), {0, 1}, {100, -100}, 120, Back);
    return panel;
}

CPanel* BuildPlaceholderPopup(GameObject* root, const std::string& name, const std::string& title,
                              const std::string& message) {
    CPanel* panel = Ui::PopupPanel(root, name, {880, 760}, title);
    GameObject* window = Ui::WindowOf(panel);
    Ui::Label(window, "Message", message, Skin::bodySize, ink, {0.5f, 0.5f}, {0, 20}, {740, 260},
              FontStyle::Regular);
    Ui::MakeButton(window, "Ok", "OK", {0.5f, 0}, {0, 130}, {420, 150}, Back);
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Back);
    return panel;
}

// Asked before the game closes, from the title or the map.
CPanel* BuildQuitPage(GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "Quitthegame", {820, 700}, "Leave Quorlin?");
    GameObject* window = Ui::WindowOf(panel);
    Ui::Label(window, "Message", "Your progress is saved.", Skin::bodySize, ink, {0.5f, 0.5f}, {0, 40},
              {700, 120}, FontStyle::Regular);
    Ui::MakeButton(window, "Stay", "Stay", {0.5f, 0}, {-190, 140}, {320, 150}, Back);
    Ui::MakeButton(window, "Quit", "Quit", {0.5f, 0}, {190, 140}, {320, 150}, [] { Application::Quit(); },
                   {red, white, 56});
    return panel;
}

// The back key (Escape): the title and the map ask before closing, play opens the settings, a
// popup goes back to where it was opened from.
bool OnBackKey() {
    UIAssistant* ui = UIAssistant::main;
    if (!ui || CPanel::uiAnimation > 0) return true;
    std::string page = ui->CurrentPage.value_or("");
    if (page == "TitleUI" || page == "LevelList" || page == "MainUI")
        ui->StackPage("Quitthegame", true);
    else if (page == "Field" && SessionAssistant::main)
        SessionAssistant::main->ShowSettingPopup();
    else if (page != "Loading" && page != "YouWin" && page != "YouLose")
        ui->ShowPreviousPage();
    return true;
}

}  // namespace

void BuildPages(UIAssistant& ui) {
    GameObject* root = ui.gameObject;
    screens.clear();
    BuildTitle(root);
    BuildLoading(root);
    CPanel* mainUI = nullptr;
    BuildMainUI(root, mainUI);
    screens.push_back(mainUI);
    CPanel* field = BuildFieldPage(root);
    screens.push_back(field);
    CPanel* burn = BuildPlaceholderScreen(root, "BurnLastMoves", "Last moves");

    struct PopupSpec {
        const char *page, *title, *message;
        float timeScale;
    };
    const PopupSpec popups[] = {
        {"NeedMoreClear", "Not yet", "Clear more levels to open this.", 1},
        {"WeekReward", "Daily bonus", "Come back every day.", 1},
        {"UnlockBackground", "New background", "A new background is yours.", 1},
        {"RateIt", "Enjoying Quorlin?", "Tell us what you think.", 1},
        {"StoreBooster", "Boosters", "Undo, hint and shuffle.", 1},
        {"StoreCoin", "Coins", "Coin packs.", 1},
        {"PurchaseSuccessful", "Thank you!", "Your purchase arrived.", 1},
        {"NeedMoreGems", "More gems", "Clear levels to earn gems.", 1},
        {"NeedMoreLevel", "Locked", "Reach a higher level first.", 1},
        {"UnlockTile", "New tiles", "A new tile set is yours.", 1},
    };
    std::vector<UIAssistant::Page> pages = {
        ScreenPage("TitleUI", {screens[0]}, "Main"),
        ScreenPage("Loading", {screens[1]}),
        ScreenPage("MainUI", {mainUI}, "Main"),
        ScreenPage("LevelList", {mainUI}, "Main"),
        ScreenPage("Field", {field}, "Field"),
        ScreenPage("Tutorial", {field}, "Field"),  // the tutorials' own pages come later
        ScreenPage("BurnLastMoves", {burn}),
    };
    CPanel* win = BuildWinPage(root);
    CPanel* lose = BuildLosePage(root);
    CPanel* pause = BuildPausePage(root, "Pause", "Paused");
    CPanel* settings = BuildPausePage(root, "SettingInGame", "Settings");
    pages.push_back(PopupPage("YouWin", win, 1, "Win"));
    pages.push_back(PopupPage("Reward", BuildRewardPage(root)));
    pages.push_back(PopupPage("YouLose", lose));
    pages.push_back(PopupPage("Pause", pause, 0));
    pages.push_back(PopupPage("SettingInGame", settings, 0));
    // Both spellings of the in-game settings are asked for; they show one page.
    pages.push_back(PopupPage("SettingsInGame", settings, 0));
    for (const PopupSpec& p : popups) {
        CPanel* panel = BuildPlaceholderPopup(root, p.page, p.title, p.message);
        pages.push_back(PopupPage(p.page, panel, p.timeScale));
    }
    pages.push_back(PopupPage("Quitthegame", BuildQuitPage(root)));
    CPanel* update = BuildUpdatePopup(root);
    pages.push_back(PopupPage("Update", update));
    Ui::ScreenPanel(root, "Tutorial_Outer");
    BuildLoadingSimple(root);

    ui.pages = std::move(pages);
    EventSystem::AddBackHandler(OnBackKey);
}
