#include "home/MainPages.h"
#include "screens/IdleAnimations.h"
#include "screens/LanguageToggle.h"

#include <cmath>

#include "platform/engine/Dropdown.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Tween.h"
#include "play_ui/LevelDisplay.h"
#include "screens/NestedScrollManager.h"
#include "screens/PageBook.h"
#include "screens/ScreenWide.h"
#include "screens/Skin.h"
#include "screens/Ui.h"
#include "services/ServiceAssistant.h"

namespace {

using namespace Skin::Palette;

// A tile as a decoration: a raised rounded square with a picture on it.
void DecorTile(GameObject* parent, const std::string& emoji, Vector2 at, float size, float angle) {
    GameObject* tile = Ui::Node("Tile", parent, {0.5f, 0.5f}, at, {size, size});
    Ui::AddImage(tile, Skin::ButtonFace(), Color::Hex(0xFFFDF6));
    tile->transform.localEulerAngles.z = angle;
    Ui::Icon(tile, emoji, static_cast<int>(size * 0.52f), {0.5f, 0.5f}, {0, 8});
    // Each tile rocks a little, out of step with the others.
    auto* rock = tile->AddComponent<LinearAnimatior>();
    rock->rotZ = true;
    rock->rotZampl = 3;
    rock->rotZfreq = 1.3f;
    rock->rotZphase = angle;
}

// The language, chosen from a list at the top corner of the title.
void LanguageMenu(GameObject* title) {
    GameObject* o = Ui::Node("Language", title, {1, 1}, {-200, -90}, {330, 96});
    o->SetActive(false);  // the drop-down is set up before it first shows
    Ui::AddImage(o, Skin::Rounded(), Color{0, 0, 0, 0.25f});
    Ui::Icon(o, "🌐", 52, {0, 0.5f}, {48, 0});
    Text* caption = Ui::Label(o, "Caption", "", Skin::smallSize, Color::white(), {0.5f, 0.5f}, {30, 2},
                              {230, 70}, FontStyle::Regular);
    auto* dropdown = o->AddComponent<Dropdown>();
    dropdown->captionText = caption;
    dropdown->listSprite = Skin::Panel();
    dropdown->fontSize = Skin::smallSize;
    o->AddComponent<LanguagesDropdownMenu>();
    o->SetActive(true);
}

// Where the title puts things, in canvas pixels from their anchors.
constexpr struct {
    // Seven tiles stacked loosely in the middle, each tilted its own way.
    Vector2 tilesSize{900, 600};
    struct Tile {
        const char* picture;
        Vector2 at;
        float angle;
    } tiles[7] = {{"\xF0\x9F\x8D\x93", {-250, -40}, -8}, {"\xF0\x9F\x90\xBC", {-85, 40}, 4},
                  {"\xF0\x9F\x8C\xBB", {85, -20}, -3},   {"\xF0\x9F\x8D\x8B", {250, 50}, 7},
                  {"\xF0\x9F\x90\xB3", {-170, 170}, 5},  {"\xF0\x9F\x8D\x84", {0, 200}, -6},
                  {"\xF0\x9F\x8E\x88", {170, 160}, 3}};
    float tileSize = 190;
    // The name and the tagline under it, a fifth of the way down.
    Vector2 nameAnchor{0.5f, 0.8f}, nameSize{1000, 240};
    int nameTextSize = 190;
    float nameShadow = 10;
    Vector2 taglineAt{0, -150}, taglineSize{900, 70};
    // The play button, a quarter of the way up; the version at the foot.
    Vector2 playAnchor{0.5f, 0.24f}, playSize{560, 180};
    int playTextSize = 80;
    Vector2 versionAt{0, 60}, versionSize{600, 50};
} titleLayout;

CPanel* BuildTitle(GameObject* root, const GameContext& game) {
    const auto& at = titleLayout;
    CPanel* panel = Ui::ScreenPanel(root, "TitleUI");
    GameObject* o = panel->gameObject;
    Ui::Background(o, Color::Hex(0x7FD6F5), Color::Hex(0xB79CFF));
    Ui::LandscapeSides(o);
    GameObject* stack = Ui::Node("Tiles", o, {0.5f, 0.5f}, {0, 0}, at.tilesSize);
    for (const auto& tile : at.tiles) DecorTile(stack, tile.picture, tile.at, at.tileSize, tile.angle);
    Text* title = Ui::Label(o, "Title", "Quorlin", at.nameTextSize, white, at.nameAnchor, {0, 0}, at.nameSize);
    title->shadowOffset = at.nameShadow;
    title->shadowColor = Color{0.25f, 0.12f, 0.45f, 0.45f};
    Ui::Label(o, "Tagline", Ui::Tr("title_tagline"), Skin::bodySize, white, at.nameAnchor, at.taglineAt,
              at.taglineSize, FontStyle::Regular);
    Button* play = Ui::MakeButton(o, "Play", Ui::Tr("play"), at.playAnchor, {0, 0}, at.playSize,
                                  [&game] { game.pages->ShowPage("MainUI"); }, {green, white, at.playTextSize});
    play->gameObject->AddComponent<ShinyEffect>();
    // A gentle breathing invites the first tap.
    DOScale(play->transform(), 1.05f, 0.9f)
        ->SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetRealtime();
    LanguageMenu(o);
    Ui::Label(o, "Version", "v" + Application::version, Skin::smallSize, white.WithAlpha(0.8f), {0.5f, 0},
              at.versionAt, at.versionSize, FontStyle::Regular);
    return panel;
}

constexpr float TabBarHeight = 230;

// One page of the main screen's strip, as wide as the screen, beside the pages before it.
GameObject* StripPage(GameObject* content, const std::string& name) {
    float index = static_cast<float>(content->childCount());
    GameObject* page = GameObject::Create(name, content);
    auto& rt = *page->AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0, 1};
    rt.pivot = {0, 0.5f};
    rt.sizeDelta = {Canvas::referenceWidth, 0};
    rt.anchoredPosition = {index * Canvas::referenceWidth, 0};
    return page;
}

CPanel* BuildMainUI(GameObject* root, const std::vector<StripPageSpec>& stripPages) {
    CPanel* panel = Ui::ScreenPanel(root, "MainUI");
    GameObject* o = panel->gameObject;
    Ui::Background(o, Color::Hex(0x8EDBF0), Color::Hex(0xA9B8FF));
    Ui::LandscapeSides(o);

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

    for (size_t i = 0; i < stripPages.size(); ++i) {
        const StripPageSpec& spec = stripPages[i];
        GameObject* page = StripPage(content, spec.name);
        // Built asleep, as in a panel not shown yet, so that it wakes whole.
        if (spec.fillWhenSeen)
            nested->unfilled[i] = [fill = spec.fill, page] {
                page->SetActive(false);
                fill(page);
                page->SetActive(true);
            };
        else
            spec.fill(page);
    }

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
    for (int i = 0; i < NestedScrollManager::SIZE; ++i) {
        float width = Canvas::referenceWidth / NestedScrollManager::SIZE;
        GameObject* tab =
            Ui::Node(std::string("Tab") + stripPages[static_cast<size_t>(i)].name, tabBar, {0, 0.5f},
                     {width * (static_cast<float>(i) + 0.5f), 0}, {width, TabBarHeight});
        Ui::AddImage(tab, nullptr, Color::clear());
        tab->AddComponent<Button>()->AddListener([i] {
            if (NestedScrollManager::main) NestedScrollManager::main->TabClick(i);
        });
        GameObject* icon = Ui::Node("Icon", tab, {0.5f, 0.5f}, {0, 0}, {120, 120});
        Ui::Icon(icon, stripPages[static_cast<size_t>(i)].icon, 84, {0.5f, 0.5f}, {0, 10});
        Ui::Label(tab, "Label", Ui::Tr(stripPages[static_cast<size_t>(i)].tab), Skin::smallSize, white,
                  {0.5f, 0}, {0, 36}, {width, 50});
        nested->BtnRect[static_cast<size_t>(i)] = &Ui::Rect(tab);
        if (stripPages[static_cast<size_t>(i)].decorateTab)
            stripPages[static_cast<size_t>(i)].decorateTab(tab);
    }
    return panel;
}

// The busy overlay: shown while the game waits on a video, a purchase or a download.
CPanel* BuildLoadingSimple(GameObject* root) {
    CPanel* panel = Ui::ScreenPanel(root, "LoadingSimple");
    GameObject* o = panel->gameObject;
    Ui::AddImage(o, nullptr, Color{0, 0, 0, 0.45f});
    o->AddComponent<ScreenWide>();
    GameObject* spinner = Ui::Node("Spinner", o, {0.5f, 0.5f}, {0, 0}, {160, 160});
    for (int i = 0; i < 8; ++i) {
        float a = i * Mathf::PI / 4;
        GameObject* dot =
            Ui::Node("Dot", spinner, {0.5f, 0.5f}, {std::cos(a) * 60, std::sin(a) * 60}, {30, 30});
        Ui::AddImage(dot, Skin::Circle(), white.WithAlpha(0.3f + 0.7f * i / 7.f));
    }
    spinner->AddComponent<ProgressBar>()->turnSpeed = 300;  // turns only while it shows
    return panel;
}

// Asked before the game closes, from the title or the map.
CPanel* BuildQuitPage(GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "Quitthegame", {820, 700}, Ui::Tr("quit_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Label(window, "Message", Ui::Tr("quit_message"), Skin::bodySize, ink, {0.5f, 0.5f}, {0, 40},
              {700, 120}, FontStyle::Regular);
    Ui::MakeButton(window, "Stay", Ui::Tr("quit_stay"), {0.5f, 0}, {-190, 140}, {320, 150}, Ui::Back(window));
    Ui::MakeButton(window, "Quit", Ui::Tr("quit_quit"), {0.5f, 0}, {190, 140}, {320, 150},
                   [] {
                       if (ServiceAssistant::main) ServiceAssistant::main->Quit();
                   },
                   {red, white, 56});
    return panel;
}

}  // namespace

void AddMainPages(PageBook& book, const std::vector<StripPageSpec>& stripPages,
                  std::function<void(GameObject* mainScreen)> wire) {
    // Built at start: the first page, shown as the interface starts, its motions starting with it.
    book.Screen("TitleUI", {book.AtStart(BuildTitle(book.root, book.game))}, "Main");
    PageBook::Panel mainUI =
        book.OnFirstShow("MainUI", [stripPages, wire](GameObject* root) {
            CPanel* panel = BuildMainUI(root, stripPages);
            wire(panel->gameObject);
            return panel;
        });
    book.Screen("MainUI", {mainUI}, "Main");
    book.Screen("LevelList", {mainUI}, "Main");
    book.Popup("Quitthegame", BuildQuitPage);
    // Built at start: it is shown and hidden by its name while the game waits, on any page.
    BuildLoadingSimple(book.root);
}
