#include "themes/ThemePages.h"

#include <algorithm>

#include "screens/ButtonSound.h"
#include "screens/IPhoneX.h"
#include "screens/PageBook.h"
#include "screens/Ui.h"
#include "store/VideoOffer.h"
#include "themes/ThemeAssistant.h"
#include "themes/ThemeBGItem.h"
#include "themes/ThemeBGSelector.h"
#include "themes/ThemePictures.h"
#include "themes/ThemeTileItem.h"
#include "themes/ThemeTileSelector.h"

namespace {

using namespace Skin::Palette;

// The cards are drawn a little larger than they are laid out, so that a tab's page is filled.
constexpr float cardScale = 1.2f;

// What each tile theme costs: coins, or a number of rewarded videos; both 0 is free.
struct TilePrice {
    const char* theme;
    int coins;
    int videos;
};
constexpr TilePrice tilePrices[] = {{"Default", 0, 0},    {"Fruits", 300, 0}, {"Dessert", 300, 0},
                                    {"Animal", 0, 3},     {"Toy", 500, 0},    {"Flag", 0, 5},
                                    {"Alphabet", 200, 0}, {"Numbers", 0, 2}};
// A game without videos sells a theme of videos for coins, so that no theme waits on an ad.
constexpr int coinsPerVideo = 150;

// A small tile as it lies on the board: an off-white raised face with picture index of the set. The
// pages show a few pictures of every set, and most players open them seldom: the picture is drawn
// when the page first shows it.
void PreviewTile(GameObject* parent, const std::string& theme, size_t index, Vector2 at, float size,
                 const GameContext& game) {
    GameObject* tile = Ui::Node("Tile", parent, {0.5f, 0.5f}, at, {size, size});
    Ui::AddImage(tile, Skin::ButtonFace(), Color::Hex(0xFFFDF6))->raycastTarget = false;
    GameObject* face =
        Ui::Node("Picture", tile, {0.5f, 0.5f}, {0, size * 0.04f}, {size * 0.72f, size * 0.72f});
    Ui::AddPictureOnWake(face, [set = ThemeAssistant::SpritesByName(theme), index, &game] {
        return game.themes ? game.themes->ThemePicture(set, index) : nullptr;
    })->raycastTarget = false;
}

// A pressable card: a transparent catcher with a button, a gold frame when chosen, a paper face.
Button* Card(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, GameObject*& selected) {
    GameObject* o = Ui::Node(name, parent, {0.5f, 1}, at, size);
    Ui::AddImage(o, nullptr, Color::clear());
    auto* button = o->AddComponent<Button>();
    o->AddComponent<ButtonSound>();
    selected = Ui::Node("Selected", o);
    Ui::Rect(selected).sizeDelta = {16, 16};
    Ui::AddImage(selected, Skin::Rounded(), gold)->raycastTarget = false;
    GameObject* face = Ui::Node("Face", o);
    Ui::AddImage(face, Skin::Rounded(), paper)->raycastTarget = false;
    return button;
}

// The check badge in the card's corner, shown with the gold frame.
void CheckBadge(GameObject* selected) {
    GameObject* badge = Ui::Node("Check", selected, {1, 1}, {-14, -14}, {70, 70});
    Ui::Icon(badge, "✅", 56, {0.5f, 0.5f}, {0, 0});
}

GameObject* TileCard(GameObject* list, TilePrice price, Vector2 at, const GameContext& game) {
    constexpr Vector2 size{240, 290};
    if (price.videos > 0 && !VideoOffer::Offered(game)) price = {price.theme, price.videos * coinsPerVideo, 0};
    GameObject* selected = nullptr;
    Button* button = Card(list, price.theme, at, size, selected);
    GameObject* o = button->gameObject;
    GameObject* tiles = Ui::Node("Tiles", o, {0.5f, 1}, {0, -95}, {150, 150});
    for (int i = 0; i < 4; ++i)
        PreviewTile(tiles, price.theme, static_cast<size_t>(i * 5),
                    {(i % 2 - 0.5f) * 74, (0.5f - i / 2) * 74}, 72, game);
    Ui::Label(o, "Name", Ui::Tr(std::string("theme_") + price.theme), Skin::smallSize, ink, {0.5f, 0},
              {0, 102}, {220, 48});
    GameObject* coinbox = Ui::Node("CoinBox", o, {0.5f, 0}, {0, 44}, {200, 60});
    Ui::AddImage(coinbox, Skin::Rounded(), price.coins > 0 ? Color::Hex(0x4B3F72) : blue)->raycastTarget =
        false;
    GameObject* purchase = Ui::Node("Purchase", coinbox);
    Ui::Icon(purchase, price.coins > 0 ? Skin::IconCoin() : "🎬", 36, {0, 0.5f}, {36, 0});
    Text* txtPrice =
        Ui::Label(purchase, "Price", "", Skin::smallSize, white, {0.5f, 0.5f}, {20, 2}, {130, 50});
    GameObject* loading = Ui::Node("Loading", coinbox);
    Ui::Label(loading, "Wait", Ui::Tr("themes_no_video"), 30, white.WithAlpha(0.8f), {0.5f, 0.5f}, {0, 2},
              {180, 50}, FontStyle::Regular);
    CheckBadge(selected);
    auto* item = o->AddComponent<ThemeTileItem>(game);
    item->needSeeds = price.coins;
    item->needVideo = price.videos;
    item->selected = selected;
    item->coinbox = coinbox;
    item->tiles = tiles;
    item->txtPrice = txtPrice;
    item->loading_area = loading;
    item->purchase_area = purchase;
    item->bntActive = button;
    button->AddListener([item] { item->SelectTiles(); });
    return o;
}

GameObject* BackgroundCard(GameObject* list, const std::string& theme, Vector2 at, const GameContext& game) {
    constexpr Vector2 size{190, 300};
    GameObject* selected = nullptr;
    Button* button = Card(list, theme, at, size, selected);
    GameObject* o = button->gameObject;
    GameObject* objs = Ui::Node("Objs", o, {0.5f, 1}, {0, -112}, {160, 200});
    ThemePictures::BackgroundPreview(theme, objs);
    Ui::Label(o, "Name", Ui::Tr("background_" + theme), 32, ink, {0.5f, 0}, {0, 40}, {180, 46});
    GameObject* levelbox = Ui::Node("LevelBox", o, {0.5f, 1}, {0, -178}, {170, 64});
    Ui::AddImage(levelbox, Skin::Rounded(), Color{0.16f, 0.12f, 0.3f, 0.8f})->raycastTarget = false;
    Ui::Icon(levelbox, "🔒", 32, {0, 0.5f}, {30, 0});
    Text* txtPrice = Ui::Label(levelbox, "Level", "", 30, white, {0.5f, 0.5f}, {18, 2}, {120, 48});
    CheckBadge(selected);
    auto* item = o->AddComponent<ThemeBGItem>(game);
    item->selected = selected;
    item->levelbox = levelbox;
    item->objs = objs;
    item->txtPrice = txtPrice;
    button->AddListener([item] { item->SelectBG(); });
    return o;
}

// Where card i of count goes across, columns to a row: every row centred, the last one too.
float ColumnX(size_t i, size_t count, size_t columns, float spacing) {
    const size_t inRow = std::min(columns, count - i / columns * columns);
    return (static_cast<float>(i % columns) - static_cast<float>(inRow - 1) / 2) * spacing;
}

CPanel* BuildUnlockTile(GameObject* root, const GameContext& game) {
    CPanel* panel = Ui::PopupPanel(root, "UnlockTile", {900, 860}, Ui::Tr("unlocktile_title"));
    GameObject* window = Ui::WindowOf(panel);
    GameObject* parent = Ui::Node("Tiles", window, {0.5f, 0.5f}, {0, 60}, {800, 360});
    for (const std::string& theme : ThemePictures::TileThemes()) {
        GameObject* set = Ui::Node(theme, parent);
        for (int i = 0; i < 5; ++i) {
            float lift = i % 2 == 0 ? 20.f : -20.f;
            PreviewTile(set, theme, static_cast<size_t>(i * 4), {(i - 2) * 150.f, 40 + lift}, 140, game);
        }
        Ui::Label(set, "Name", Ui::Tr("theme_" + theme), Skin::headingSize, ink, {0.5f, 0}, {0, 40},
                  {700, 90});
    }
    auto* selector = window->AddComponent<ThemeTileSelector>();
    selector->tile_parent = parent;
    Ui::MakeButton(window, "Ok", Ui::Tr("unlocktile_ok"), {0.5f, 0}, {0, 130}, {520, 150}, Ui::Back(window));
    return panel;
}

CPanel* BuildUnlockBackground(GameObject* root, const GameContext& game) {
    CPanel* panel = Ui::PopupPanel(root, "UnlockBackground", {900, 1240}, Ui::Tr("unlockbg_title"));
    GameObject* window = Ui::WindowOf(panel);
    GameObject* parent = Ui::Node("Backgrounds", window, {0.5f, 0.5f}, {0, 60}, {520, 700});
    for (const std::string& theme : ThemePictures::BackgroundThemes()) {
        GameObject* card = Ui::Node(theme, parent);
        GameObject* frame = Ui::Node("Frame", card);
        Ui::Rect(frame).sizeDelta = {20, 20};
        Ui::AddImage(frame, Skin::Rounded(), white)->raycastTarget = false;
        GameObject* picture = Ui::Node("Picture", card);
        ThemePictures::BackgroundPreview(theme, picture);
        Ui::Label(card, "Name", Ui::Tr("background_" + theme), Skin::headingSize, white, {0.5f, 0}, {0, 70},
                  {480, 90})
            ->shadowOffset = 5;
    }
    auto* selector = window->AddComponent<ThemeBGSelector>(game);
    selector->bg_parent = parent;
    Ui::MakeButton(window, "Apply", Ui::Tr("unlockbg_apply"), {0.5f, 0}, {0, 130}, {460, 150},
                   [selector] { selector->SelectBG(); });
    return panel;
}

CPanel* BuildNeedMoreLevel(GameObject* root) {
    CPanel* panel = Ui::PopupPanel(root, "NeedMoreLevel", {860, 780}, Ui::Tr("needmoreclear_title"));
    GameObject* window = Ui::WindowOf(panel);
    Ui::Icon(window, "🔒", 150, {0.5f, 0.5f}, {0, 110});
    Ui::Label(window, "Message", Ui::Tr("needmorelevel_message"), Skin::bodySize, ink, {0.5f, 0.5f}, {0, -60},
              {700, 140}, FontStyle::Regular);
    Ui::MakeButton(window, "Ok", Ui::Tr("ok"), {0.5f, 0}, {0, 120}, {400, 150}, Ui::Back(window));
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    return panel;
}

}  // namespace

void AddThemePages(PageBook& book) {
    const GameContext& game = book.game;
    book.Popup("UnlockBackground", [&game](GameObject* root) { return BuildUnlockBackground(root, game); });
    book.Popup("NeedMoreLevel", BuildNeedMoreLevel);
    book.Popup("UnlockTile", [&game](GameObject* root) { return BuildUnlockTile(root, game); });
}

GameObject* FillThemesStripPage(GameObject* page, const GameContext& game) {
    // Everything on the page moves down together, clear of a notch.
    GameObject* body = Ui::Node("Body", page);
    body->AddComponent<IPhoneX>();
    Ui::StripTitle(body, Ui::Tr("themes_title"));
    Ui::CoinCounter(body, {0, 1}, {190, -80}, game);
    return body;
}

void FillTileThemes(GameObject* area, const GameContext& game) {
    GameObject* tiles = Ui::Node("TileThemes", area);
    for (size_t i = 0; i < std::size(tilePrices); ++i) {
        float row = static_cast<float>(i / 3);
        TileCard(tiles, tilePrices[i], {ColumnX(i, std::size(tilePrices), 3, 320), -204 - row * 380}, game)
            ->transform.localScale = {cardScale, cardScale, 1};
    }
}

void FillBackgroundThemes(GameObject* area, const GameContext& game) {
    GameObject* backgrounds = Ui::Node("BackgroundThemes", area);
    const auto& names = ThemePictures::BackgroundThemes();
    for (size_t i = 0; i < names.size(); ++i) {
        float row = static_cast<float>(i / 4);
        BackgroundCard(backgrounds, names[i], {ColumnX(i, names.size(), 4, 250), -210 - row * 385}, game)
            ->transform.localScale = {cardScale, cardScale, 1};
    }
}
