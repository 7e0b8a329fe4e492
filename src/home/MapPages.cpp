#include "home/MapPages.h"
#include "screens/IPhoneX.h"
#include "screens/IdleAnimations.h"

#include "home/StageList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ListView.h"
#include "play_ui/ScoreStarFromMemory.h"
#include "profile/ProfileAssistant.h"
#include "rewards/BonusTab.h"
#include "screens/PageBook.h"
#include "screens/ScrollScript.h"
#include "screens/Skin.h"
#include "screens/Ui.h"
#include "store/InnerAd.h"

namespace {

using namespace Skin::Palette;

constexpr float RowHeight = 300;
constexpr float FooterHeight = 260;  // the Play button's band at the page's foot, below the map
constexpr float PlayButtonY = 140;   // the Play button's middle, above the page's foot
constexpr float TopBarHeight = 180;

// A soft round light, brightest in the middle: the current level's glow.
SpritePtr Glow() {
    static SpritePtr glow = [] {
        Picture p(96, 96);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                float d = std::hypot(x + 0.5f - 48, y + 0.5f - 48) / 48;
                float a = std::clamp(1 - d, 0.f, 1.f);
                p.at(x, y) = Picture::Pack(Color::white().WithAlpha(a * a * (3 - 2 * a)));
            }
        return Sprite::Make("glow", std::move(p));
    }();
    return glow;
}

// A ring a tenth of its size thick, edges smoothed: the current level's halo.
SpritePtr Ring() {
    static SpritePtr ring = [] {
        constexpr int size = 128;
        Picture p(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float d = std::hypot(x + 0.5f - size / 2.f, y + 0.5f - size / 2.f);
                float cover = std::clamp(6.5f - std::abs(d - (size / 2.f - 7)), 0.f, 1.f);
                p.at(x, y) = Picture::Pack(Color::white().WithAlpha(cover));
            }
        return Sprite::Make("ring", std::move(p));
    }();
    return ring;
}

// One level on the map: a raised button with its number and its three star places. A cleared
// level is blue with its stars, the current one golden and lit, with a pin over it; a level ahead
// is a smaller pale stone of the road, its number faint on it.
void MakeLevelButton(GameObject* row, int column, const GameContext& game) {
    GameObject* o = Ui::Node("Level", row, {0.5f, 0.5f}, Stage::ColumnPosition(column), {190, 190});
    GameObject* current = Ui::Node("Current", o, {0.5f, 0.5f}, {0, 0}, {340, 340});
    Ui::AddImage(current, Glow(), Color::Hex(0xFFF1A8))->raycastTarget = false;
    // The light breathes a little while someone looks, and holds still when left alone.
    auto* breath = current->AddComponent<LinearAnimatior>();
    breath->sizeX = breath->sizeY = true;
    breath->sizeXampl = breath->sizeYampl = 0.05f;
    breath->sizeXfreq = breath->sizeYfreq = 4;
    GameObject* ring = Ui::Node("Ring", current, {0.5f, 0.5f}, {0, 0}, {250, 250});
    Ui::AddImage(ring, Ring(), gold)->raycastTarget = false;
    Ui::Icon(Ui::Node("Pin", current, {0.5f, 1}, {0, -40}, {90, 90}), "📍", 72, {0.5f, 0.5f}, {0, 0});
    GameObject* faceObject = Ui::Node("Face", o);
    Image* face = Ui::AddImage(faceObject, Skin::ButtonFace(), LevelButton::clearedColour);
    auto* button = faceObject->AddComponent<Button>();
    GameObject* lock = Ui::Node("Locked", o);
    // Pale and half clear, so that the chapter's ground shows through the levels still ahead.
    Ui::AddImage(lock, Skin::ButtonFace(), white.WithAlpha(0.8f))->raycastTarget = false;
    Text* number = Ui::Label(o, "Number", "1", 72, white, {0.5f, 0.5f}, {0, 14}, {170, 100});
    number->shadowOffset = 4;
    GameObject* starRow = Ui::Node("Stars", o, {0.5f, 0}, {0, 12}, {180, 56});
    auto* stars = starRow->AddComponent<ScoreStarFromMemory>(game);
    for (int i = 0; i < 3; ++i) {
        const Vector2 at{(i - 1) * 56.f, i == 1 ? 8.f : 0};
        // The place of a star not won, under the star that fills it.
        Text* place = Ui::Icon(Ui::Node("Place", starRow, {0.5f, 0.5f}, at, {54, 54}), "⭐", 40, {0.5f, 0.5f},
                               {0, 0});
        place->color = Color{0.18f, 0.14f, 0.34f, 0.55f};
        GameObject* star = Ui::Node("Star", starRow, {0.5f, 0.5f}, at, {58, 58});
        Ui::Icon(star, "⭐", 48, {0.5f, 0.5f}, {0, 0});
        stars->Stars.push_back(star);
    }
    auto* level = o->AddComponent<LevelButton>(game);
    level->imgLocked = lock;
    level->imgCurrent = current;
    level->stars = stars;
    level->bnt = button;
    level->face = face;
    level->level_number = number;
    button->AddListener([level] { level->OnClicked(); });
}

// A chapter's gate, over its first row: the landmark standing on the ground, the chapter's name
// on a banner at its foot.
void MakeGate(GameObject* row, Stage* stage) {
    GameObject* gate = Ui::Node("Gate", row, {0.5f, 1}, {0, -Stage::gateHeight / 2}, {1080, Stage::gateHeight});
    // Standing on the banner, as tall as its drawing (set with the drawing).
    GameObject* picture = Ui::Node("Landmark", gate, {0.5f, 0}, {0, 70}, {Stage::landmarkWidth, 320});
    Ui::Rect(picture).pivot = {0.5f, 0};
    stage->landmark = Ui::AddImage(picture, nullptr);
    stage->landmark->raycastTarget = false;
    GameObject* banner = Ui::Node("Banner", gate, {0.5f, 0}, {0, 62}, {660, 124});
    Ui::AddImage(banner, Skin::Rounded(), Color{0.24f, 0.17f, 0.42f, 0.86f})->raycastTarget = false;
    stage->chapterNumber = Ui::Label(banner, "Chapter", "", 30, gold, {0.5f, 1}, {0, -26}, {380, 40});
    // The stars won in the chapter out of all it holds, once the player has come so far.
    GameObject* won = Ui::Node("Stars", banner, {1, 1}, {-82, -26}, {140, 40});
    Ui::Icon(Ui::Node("Star", won, {0, 0.5f}, {16, 0}, {34, 34}), "⭐", 28, {0.5f, 0.5f}, {0, 0});
    stage->chapterStars = Ui::Label(won, "Count", "", 26, white, {1, 0.5f}, {-48, 2}, {96, 36});
    stage->chapterStars->bestFit = true;
    stage->chapterName = Ui::Label(banner, "Name", "", 52, white, {0.5f, 0}, {0, 40}, {620, 68});
    stage->chapterName->shadowOffset = 3;
    stage->chapterName->bestFit = stage->chapterNumber->bestFit = true;  // long names in some languages
    stage->gate = gate;
}

Prefab StageRow(const GameContext& game) {
    return {"Stage", [&game](GameObject* parent) {
                GameObject* row = Ui::Node("Stage", parent, {0.5f, 1}, {0, 0}, {0, RowHeight});
                auto* stage = row->AddComponent<Stage>(game);
                GameObject* ground = Ui::Node("Ground", row);
                stage->ground = Ui::AddImage(ground, nullptr);
                stage->ground->raycastTarget = false;
                for (int k = 0; k < 3; ++k) {
                    Text* motif = Ui::Icon(ground, "", 110, {0.5f, 0.5f}, {0, 0});
                    motif->color = white.WithAlpha(0.25f);
                    stage->motifs.push_back(motif);
                }
                MakeGate(row, stage);
                // The buttons' band at the row's foot; the gate, when shown, stands above it.
                GameObject* band = Ui::Node("Band", row);
                RectTransform& place = Ui::Rect(band);
                place.anchorMin = {0, 0};
                place.anchorMax = {1, 0};
                place.sizeDelta = {0, RowHeight};
                place.anchoredPosition = {0, RowHeight / 2};
                stage->path = Ui::Node("Path", band);
                for (int d = 0; d < 8; ++d)
                    Ui::AddImage(Ui::Node("Road", stage->path, {0.5f, 0.5f}, {0, 0}, {0, 0}), nullptr)
                        ->raycastTarget = false;
                GameObject* buttons = Ui::Node("Levels", band);
                for (int c = 0; c < 4; ++c) MakeLevelButton(buttons, c, game);
                stage->levelList = buttons;
                // A chest on the corner of the level that earns it, on a little plinth so it reads
                // as a button; golden once it can be opened.
                GameObject* chest = Ui::Node("Chest", band, {0.5f, 0.5f}, {0, 0}, {104, 104});
                GameObject* halo = Ui::Node("Ready", chest, {0.5f, 0.5f}, {0, 0}, {190, 190});
                Ui::AddImage(halo, Glow(), gold)->raycastTarget = false;
                Ui::AddImage(chest, Skin::Circle(), white.WithAlpha(0.95f));
                Ui::Icon(chest, "🎁", 70, {0.5f, 0.5f}, {0, 4});
                chest->AddComponent<Button>();
                stage->chest = chest->AddComponent<Bonus>(game);
                stage->chestReady = halo;
                return row;
            }};
}

// The house-ad row: the promoted game's picture on a card, the whole card a button.
Prefab InnerAdRow() {
    return {"InnerAd", [](GameObject* parent) {
                GameObject* row = Ui::Node("InnerAd", parent, {0.5f, 1}, {0, 0}, {0, RowHeight});
                GameObject* card = Ui::Node("Card", row, {0.5f, 0.5f}, {0, 0}, {960, 270});
                Ui::AddImage(card, Skin::Rounded(), Color{1, 1, 1, 0.35f});
                auto* ad = row->AddComponent<InnerAd>();
                GameObject* banner = Ui::Node("Banner", card);
                Ui::Rect(banner).Stretch(12);
                ad->imgBanner = Ui::AddImage(banner, nullptr, Color::clear());
                ad->imgBanner->raycastTarget = false;
                card->AddComponent<Button>()->AddListener([ad] { ad->GotoPromotion(); });
                return row;
            }};
}

}  // namespace

void BuildHomePage(GameObject* page, const GameContext& game) {
    Ui::AddImage(page, nullptr, Color::clear());  // drags anywhere on the page move the list
    // The map ends above the Play button's band, so that no level lies under the button.
    GameObject* viewport = Ui::Node("Viewport", page);
    Ui::Rect(viewport).sizeDelta = {0, -FooterHeight};
    Ui::Rect(viewport).anchoredPosition = {0, FooterHeight / 2};
    viewport->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", viewport);
    content->AddComponent<RectTransform>();
    GameObject* barObject = Ui::Node("Scrollbar", page, {1, 0.5f}, {-16, FooterHeight / 2}, {12, 1100});
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->direction = Scrollbar::Direction::BottomToTop;
    GameObject* handle = Ui::Node("Handle", barObject);
    Ui::AddImage(handle, Skin::Rounded(), white.WithAlpha(0.35f))->raycastTarget = false;
    bar->handleRect = &Ui::Rect(handle);
    auto* scroll = page->AddComponent<ScrollScript>();
    scroll->content = content->GetComponent<RectTransform>();
    scroll->viewport = &Ui::Rect(viewport);
    scroll->BindScrollbar(bar, false);
    auto* list = page->AddComponent<ListView>();
    list->itemHeight = RowHeight;
    list->topSpace = TopBarHeight;  // the first row opens below the top bar
    list->bottomSpace = 40;         // the lowest row's stars clear the map's foot
    list->templates["Stage"] = StageRow(game);
    list->templates["InnerAd"] = InnerAdRow();
    page->AddComponent<StageList>(game);

    // As high as the level's top bar, so that the win page's coin counter lies exactly over this one.
    GameObject* top = Ui::Node("Top", page, {0.5f, 1}, {0, -TopBarHeight / 2}, {1080, TopBarHeight});
    top->AddComponent<IPhoneX>();
    Ui::AddImage(top, Skin::Gradient(Color{0.35f, 0.25f, 0.6f, 0.55f}, Color{0.35f, 0.25f, 0.6f, 0}))
        ->raycastTarget = false;
    Ui::CoinCounter(top, {0, 0.5f}, {190, 0}, game);

    // The map's foot fades into the Play button's band.
    GameObject* foot = Ui::Node("Foot", page, {0.5f, 0}, {0, FooterHeight + 20}, {1080, 40});
    Ui::AddImage(foot, Skin::Gradient(Color{0.35f, 0.25f, 0.6f, 0}, Color{0.35f, 0.25f, 0.6f, 0.3f}))
        ->raycastTarget = false;
    GameObject* playObject = Ui::Node("PlayButton", page, {0.5f, 0}, {0, PlayButtonY}, {600, 190});
    auto* play = playObject->AddComponent<PlayButton>(game);
    Button* normal = Ui::MakeButton(playObject, "Play", Ui::Tr("play"), {0.5f, 0.5f}, {0, 0}, {600, 190},
                                    [play] { play->StartGame(); }, {green, white, 84});
    Button* finished = Ui::MakeButton(playObject, "AllCleared", Ui::Tr("map_all_clear"), {0.5f, 0.5f}, {0, 0},
                                      {600, 190}, nullptr, {Color::Hex(0x9A93B5), white, 64});
    finished->SetInteractable(false);
    play->buttons = {normal->gameObject, finished->gameObject};
    play->bnt = normal;

    // Beside it, the next chest on the road.
    GameObject* next = Ui::Node("NextChest", page, {1, 0}, {-135, PlayButtonY + 10}, {130, 130});
    GameObject* place = Ui::Node("Chest", next);
    Ui::AddImage(place, nullptr, Color::clear());  // the whole place takes the tap
    GameObject* glow = Ui::Node("Ready", place, {0.5f, 0.5f}, {0, 0}, {210, 210});
    Ui::AddImage(glow, Glow(), gold)->raycastTarget = false;
    GameObject* plinth = Ui::Node("Plinth", place);
    Ui::AddImage(plinth, Skin::Circle(), white.WithAlpha(0.95f))->raycastTarget = false;
    Ui::Icon(plinth, "🎁", 84, {0.5f, 0.5f}, {0, 6});
    GameObject* tag = Ui::Node("Tag", place, {0.5f, 0}, {0, -6}, {150, 48});
    Ui::AddImage(tag, Skin::Rounded(), Color{0.24f, 0.17f, 0.42f, 0.9f})->raycastTarget = false;
    Text* label = Ui::Label(tag, "Level", "", 30, white, {0.5f, 0.5f}, {0, 2}, {140, 44});
    label->bestFit = true;
    place->AddComponent<Button>();
    auto* nextChest = next->AddComponent<NextChest>(game);
    nextChest->chest = place->AddComponent<Bonus>(game);
    nextChest->level = label;
    nextChest->ready = glow;
}

void AddMapPages(PageBook& book) {
    book.NoticePopup("NeedMoreClear", Ui::Tr("needmoreclear_title"), Ui::Tr("needmoreclear_message"));
}
