#include "home/MapPages.h"
#include "screens/IPhoneX.h"

#include "home/StageList.h"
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
constexpr float PlayButtonTop = 235;  // above the page's foot
constexpr float TopBarHeight = 180;

// One level on the map: a round button with its number and stars; a level ahead is a pale stone
// of the road, the current one glows with a pin over it.
void MakeLevelButton(GameObject* row, int column, const GameContext& game) {
    GameObject* o = Ui::Node("Level", row, {0.5f, 0.5f}, Stage::ColumnPosition(column), {190, 190});
    // The marker of the current level glows behind its button.
    GameObject* current = Ui::Node("Current", o, {0.5f, 0.5f}, {0, 0}, {250, 250});
    Ui::AddImage(current, Skin::Circle(), gold.WithAlpha(0.9f))->raycastTarget = false;
    Ui::Icon(Ui::Node("Pin", current, {0.5f, 1}, {0, -20}, {80, 80}), "📍", 64, {0.5f, 0.5f}, {0, 0});
    GameObject* face = Ui::Node("Face", o);
    Ui::AddImage(face, Skin::ButtonFace(), Color::Hex(0x6FC3FF));
    auto* button = face->AddComponent<Button>();
    GameObject* lock = Ui::Node("Locked", o);
    Ui::AddImage(lock, Skin::ButtonFace(), Color::Hex(0xF4F0FA).WithAlpha(0.92f))->raycastTarget = false;
    Text* number = Ui::Label(o, "Number", "1", 72, white, {0.5f, 0.5f}, {0, 14}, {170, 100});
    number->shadowOffset = 4;
    GameObject* starRow = Ui::Node("Stars", o, {0.5f, 0}, {0, 10}, {180, 56});
    auto* stars = starRow->AddComponent<ScoreStarFromMemory>(game);
    for (int i = 0; i < 3; ++i) {
        GameObject* star =
            Ui::Node("Star", starRow, {0.5f, 0.5f}, {(i - 1) * 54.f, i == 1 ? 8.f : 0}, {54, 54});
        Ui::Icon(star, "⭐", 44, {0.5f, 0.5f}, {0, 0});
        stars->Stars.push_back(star);
    }
    auto* level = o->AddComponent<LevelButton>(game);
    level->imgLocked = lock;
    level->imgCurrent = current;
    level->stars = stars;
    level->bnt = button;
    level->level_number = number;
    button->AddListener([level] { level->OnClicked(); });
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
                stage->path = Ui::Node("Path", row);
                for (int d = 0; d < 8; ++d)
                    Ui::AddImage(Ui::Node("Road", stage->path, {0.5f, 0.5f}, {0, 0}, {0, 0}), nullptr)
                        ->raycastTarget = false;
                GameObject* buttons = Ui::Node("Levels", row);
                for (int c = 0; c < 4; ++c) MakeLevelButton(buttons, c, game);
                stage->levelList = buttons;
                // A chest on the road's turn, on a little plinth so it reads as a button.
                GameObject* chest = Ui::Node("Chest", row, {0.5f, 0.5f}, {Stage::turnX, -92}, {120, 120});
                Ui::AddImage(chest, Skin::Circle(), white.WithAlpha(0.9f));
                Ui::Icon(chest, "🎁", 78, {0.5f, 0.5f}, {0, 4});
                chest->AddComponent<Button>();
                stage->chest = chest->AddComponent<Bonus>(game);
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
    page->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", page);
    content->AddComponent<RectTransform>();
    GameObject* barObject = Ui::Node("Scrollbar", page, {1, 0.5f}, {-16, 0}, {12, 1200});
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->direction = Scrollbar::Direction::BottomToTop;
    GameObject* handle = Ui::Node("Handle", barObject);
    Ui::AddImage(handle, Skin::Rounded(), white.WithAlpha(0.35f))->raycastTarget = false;
    bar->handleRect = &Ui::Rect(handle);
    auto* scroll = page->AddComponent<ScrollScript>();
    scroll->content = content->GetComponent<RectTransform>();
    scroll->BindScrollbar(bar, false);
    auto* list = page->AddComponent<ListView>();
    list->itemHeight = RowHeight;
    list->topSpace = TopBarHeight;           // the first row opens below the top bar
    list->bottomSpace = PlayButtonTop + 40;  // the lowest row can be scrolled above the Play button
    list->templates["Stage"] = StageRow(game);
    list->templates["InnerAd"] = InnerAdRow();
    page->AddComponent<StageList>(game);

    // As high as the level's top bar, so that the win page's coin counter lies exactly over this one.
    GameObject* top = Ui::Node("Top", page, {0.5f, 1}, {0, -TopBarHeight / 2}, {1080, TopBarHeight});
    top->AddComponent<IPhoneX>();
    Ui::AddImage(top, Skin::Gradient(Color{0.35f, 0.25f, 0.6f, 0.55f}, Color{0.35f, 0.25f, 0.6f, 0}))
        ->raycastTarget = false;
    Ui::CoinCounter(top, {0, 0.5f}, {190, 0});

    GameObject* playObject = Ui::Node("PlayButton", page, {0.5f, 0}, {0, PlayButtonTop - 95}, {600, 190});
    auto* play = playObject->AddComponent<PlayButton>(game);
    Button* normal = Ui::MakeButton(playObject, "Play", Ui::Tr("play"), {0.5f, 0.5f}, {0, 0}, {600, 190},
                                    [play] { play->StartGame(); }, {green, white, 84});
    Button* finished = Ui::MakeButton(playObject, "AllCleared", Ui::Tr("map_all_clear"), {0.5f, 0.5f}, {0, 0},
                                      {600, 190}, nullptr, {Color::Hex(0x9A93B5), white, 64});
    finished->SetInteractable(false);
    play->buttons = {normal->gameObject, finished->gameObject};
    play->bnt = normal;
}

void AddMapPages(PageBook& book) {
    book.NoticePopup("NeedMoreClear", Ui::Tr("needmoreclear_title"), Ui::Tr("needmoreclear_message"));
}
