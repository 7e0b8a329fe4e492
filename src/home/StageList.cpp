/*
 * Runs the level map and the two controls beside it. StageList sets the number of items, their
 * heights and the advert's place, and hands each recycled row to Stage::Refresh, which works out
 * levels, ground, gate, chest and road from the row's index. Level buttons and the Play button
 * both end in the pre-level popup, while NextChest watches for changes in claims and progress. All
 * of them read the profile's current level, and rows and controls find the level total through
 * StageList::main, which Awake sets.
 */
#include "home/StageList.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "home/Landmarks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "play_ui/PreLevelBoosters.h"
#include "play_ui/ScoreStarFromMemory.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "rewards/BonusTab.h"
#include "screens/CPanel.h"
#include "screens/Ui.h"
#include "services/AudioAssistant.h"
#include "store/CrossAdsAssistant.h"
#include "themes/ThemePictures.h"

StageList* StageList::main = nullptr;

namespace {
// The comma gives the constant its value, so the hook is registered during static initialisation.
// The reset then leaves no pointer to a list from before it.
const bool registered = (Engine::OnReset([] { StageList::main = nullptr; }), true);

int CurrentLevel(const GameContext& game) {
    // Without a profile only level 1 counts as reached.
    return game.profile ? game.profile->local_profile.current_level : 1;
}

// The ground of one row: its slice of the chapter's gradient. Made once per slice.
SpritePtr GroundSlice(const std::string& theme, int row, int rows) {
    // The key leaves out rows, so a theme must be asked for with the same rows each time;
    // otherwise an old slice with the wrong colours comes back.
    static std::map<std::pair<std::string, int>, SpritePtr> slices;
    SpritePtr& slice = slices[{theme, row}];
    if (!slice) {
        Picture p(4, 64);
        // Dividing by 63 makes a slice's last line the same colour as the next slice's first: row
        // 2 ends at 3 / rows, where row 3 begins. No seam shows between rows.
        for (int y = 0; y < 64; ++y) {
            Color c = ThemePictures::BackdropColour(
                theme, (static_cast<float>(row) + y / 63.f) / static_cast<float>(rows));
            for (int x = 0; x < 4; ++x) p.at(x, y) = Picture::Pack(c);
        }
        slice = Sprite::Make(theme + " ground " + std::to_string(row), std::move(p));
    }
    return slice;
}

}  // namespace

void LevelButton::Awake() {
    if (isHard) isHard->SetActive(false);
    if (bnt) bnt->AddListener([this] { OnClicked(); });
}

bool LevelButton::IsLocked() const {
    // The current level itself is open: at current level 7, level 7 can be played and 8 is locked.
    return CurrentLevel(game) < level;
}

void LevelButton::Initialize(bool force) {
    // Stage::Refresh forces this, because a recycled button already counts as initialized while
    // its level has changed.
    if (isInitialize && !force) return;
    if (stars) {
        // The stars need the new number before they refresh, or they would look up the button's
        // former level.
        stars->level = level;
        stars->Refresh();
    }
    bool locked = IsLocked();
    if (level_number) {
        // A level ahead is a stone of the road still to walk, its number faint on it.
        level_number->text = std::to_string(level);
        level_number->color = locked ? Color::Hex(0x6A5F86).WithAlpha(0.75f) : Color::white();
        level_number->shadowOffset = locked ? 0 : 4;
    }
    const bool current = !locked && level == CurrentLevel(game);
    if (imgLocked) imgLocked->SetActive(locked);
    if (stars) stars->gameObject->SetActive(!locked);
    if (imgCurrent) imgCurrent->SetActive(current);
    // A level ahead shows only its pale stone.
    if (face) face->color = current ? currentColour : locked ? Color::clear() : clearedColour;
    // The level to play stands out; the levels ahead recede.
    const float scale = current ? currentScale : locked ? lockedScale : 1;
    // Scales the whole button, so the number, stars and glow grow or shrink with the face.
    transform().localScale = {scale, scale, 1};
    isInitialize = true;
}

void LevelButton::OnClicked() {
    if (IsLocked()) {
        RefuseLocked();
        return;
    }
    StartRoutine(OnStartGame());
}

// A level ahead answers a tap: a short shake from side to side, and a dull knock.
void LevelButton::RefuseLocked() {
    AudioAssistant::Shot("Locked");
    // A second shake would take a displaced spot as its rest and leave the button out of line. The
    // knock still sounds at each tap.
    if (shake && shake->IsActive()) return;
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 rest = rect->anchoredPosition;
    shake = Tweens::Float(
        0, 1, shakeSeconds,
        [rect, rest](float t) {
            // Three full swings that fade out: the factor 1 - t is 0 at the end, so the button
            // finishes exactly at rest.
            rect->anchoredPosition = {rest.x + shakePixels * (1 - t) * std::sin(t * 6 * Mathf::PI), rest.y};
        },
        gameObject);
}

Routine LevelButton::OnStartGame() {
    PreLevelPopup::Open(game, level);  // the level starts from there, with the boosters chosen
    co_return;
}

Vector2 Stage::ColumnPosition(int column) {
    // Columns 0 to 3 stand at x = -345, -115, 115 and 345, alternately 20 up and 20 down, which
    // makes the road zigzag.
    return {(static_cast<float>(column) - 1.5f) * 230, column % 2 == 0 ? 20.f : -20.f};
}

std::string Stage::NameKey(int chapter) {
    // Chapters count from 1 and anything lower is taken as 1. Names repeat after the last: if 10
    // are named, chapter 11 uses the key chapter_1 again.
    return "chapter_" + std::to_string((std::max(1, chapter) - 1) % namedChapters + 1);
}

const std::string& Stage::ThemeOf(int chapter) {
    const auto& themes = ThemePictures::BackgroundThemes();
    // Wraps by the number of themes, independently of the names, so the two cycles may differ in
    // length. The list must not be empty.
    return themes[static_cast<size_t>(std::max(1, chapter) - 1) % themes.size()];
}

void Stage::Refresh(int idx) {
    if (!levelList || !StageList::main) return;
    // The row's level count comes from its buttons, while StageList counts rows by levelsPerStage.
    // The two must agree, or levels would be skipped or shown twice. With 4 buttons, row 0 holds
    // levels 1 to 4 and row 1 holds 5 to 8, running right to left.
    const int n = levelList->childCount();
    const int firstLevel = idx * n + 1;
    const bool leftToRight = idx % 2 == 0;
    const int rowsPerChapter = std::max(1, levelsPerChapter / std::max(1, n));
    // Judged by the row's last level, so a row that straddles two chapters takes the look of the
    // later one.
    const int chapter = ChapterOf(firstLevel + n - 1);
    const std::string& theme = ThemeOf(chapter);
    if (ground) ground->sprite = GroundSlice(theme, idx % rowsPerChapter, rowsPerChapter);
    if (gate) {
        // The same test gives the row its extra height in StageList::OnEnable, so a gate appears
        // just where room was made for it.
        const bool opens = StageList::main->OpensChapter(idx);
        gate->SetActive(opens);
        if (opens) {
            if (landmark) {
                // As tall as its picture is drawn, pixel for pixel: the window needs no stretched copy.
                landmark->sprite = Landmarks::Of(theme, landmarkWidth);
                // Pixels divided by the screen's scale give layout units: 640 pixels at scale 2
                // stand 320 high. A picture no more than one pixel high says nothing about its
                // shape, so the theme's aspect is used.
                const float high = landmark->sprite->height() > 1 ? static_cast<float>(landmark->sprite->height()) / Screen::scale
                                                                  : landmarkWidth * Landmarks::Aspect(theme);
                Ui::Rect(landmark->gameObject).sizeDelta = {landmarkWidth, high};
            }
            if (chapterNumber) Ui::SetCaption(chapterNumber, Ui::Tr("map_chapter", {std::to_string(chapter)}));
            if (chapterName) Ui::SetCaption(chapterName, Ui::Tr(NameKey(chapter)));
            if (chapterStars) {
                const int first = (chapter - 1) * levelsPerChapter + 1;
                // The last chapter may be cut short: with 20 levels a chapter and 34 in all,
                // chapter 2 runs from 21 to 34 and is counted out of 42 stars.
                const int last = std::min(first + levelsPerChapter - 1, StageList::main->totalLevels);
                int won = 0;
                for (int l = first; l <= last && game.profile; ++l) won += game.profile->local_profile.GetStars(l);
                chapterStars->text = std::to_string(won) + "/" + std::to_string(3 * (last - first + 1));
                // Switches the parent, so the star icon goes with the count.
                chapterStars->gameObject->parent()->SetActive(CurrentLevel(game) >= first);
            }
        }
    }
    const auto& pictures = ThemePictures::BackdropMotifs(theme);
    for (size_t k = 0; k < motifs.size(); ++k) {
        // Scattered by the row's number, so a row looks the same each time it scrolls back in.
        const unsigned spot = static_cast<unsigned>(idx) * 7919u + static_cast<unsigned>(k) * 104729u;
        motifs[k]->text = pictures[(static_cast<size_t>(idx) + k) % pictures.size()];
        // Even motifs go left and odd ones right, 120 to 449 from the middle and between -110 and
        // 109 in height. The unsigned products may wrap, which is well defined and still
        // repeatable.
        Ui::Rect(motifs[k]->gameObject).anchoredPosition = {
            (k % 2 == 0 ? -1.f : 1.f) * (120.f + static_cast<float>(spot % 330)),
            -110.f + static_cast<float>(spot / 7 % 220)};
    }
    if (chest) {
        std::optional<MapReward> reward;
        int j = 0;
        // Stops at the row's first chest, so a row shows at most one. The loop steps j once more
        // after finding it, hence j - 1 and n - j below: a chest on the second of 4 levels leaves
        // j at 2, which is column 1 going right or column 2 going left.
        for (; j < n && !reward; ++j) reward = Bonus::ChestAt(firstLevel + j);
        bool shown =
            reward && reward->level <= StageList::main->totalLevels && !Bonus::IsClaimed(reward->level);
        chest->gameObject->SetActive(shown);
        if (shown) {
            chest->reward = *reward;
            // On the upper corner of the level that earns it, on the side the road goes on.
            const int column = leftToRight ? j - 1 : n - j;
            const Vector2 at = ColumnPosition(column);
            Ui::Rect(chest->gameObject).anchoredPosition = {at.x + (leftToRight ? 84.f : -84.f), at.y + 82};
            if (chestReady) chestReady->SetActive(CurrentLevel(game) >= reward->level);
        }
    }
    int shown = 0;
    for (int j = 0; j < n; ++j) {
        GameObject* child = levelList->GetChild(j);
        int number = firstLevel + j;
        // The last row may be only partly filled; its spare buttons are hidden and left out of the
        // count that the road is laid by.
        if (number > StageList::main->totalLevels) {
            child->SetActive(false);
            continue;
        }
        child->SetActive(true);
        ++shown;
        Ui::Rect(child).anchoredPosition = ColumnPosition(leftToRight ? j : n - 1 - j);
        if (auto* button = child->GetComponent<LevelButton>()) {
            button->level = number;
            button->Initialize(true);
        }
    }
    // The road ahead is the ground, lighter: a way still to walk, not a white stripe.
    const float middle = (static_cast<float>(idx % rowsPerChapter) + 0.5f) / static_cast<float>(rowsPerChapter);
    // Must come after the gate is switched and the buttons counted, since the road depends on
    // both.
    LayPath(idx, shown, firstLevel, Mathf::Lerp(ThemePictures::BackdropColour(theme, middle), Color::white(), 0.6f));
}

void Stage::LayPath(int idx, int buttons, int firstLevel, Color ahead) {
    if (!path) return;
    const bool leftToRight = idx % 2 == 0;
    // A row is entered on the side opposite its exit, which is where the row above leaves off: row
    // 0 exits at turnX and row 1 enters there.
    const float exitX = leftToRight ? turnX : -turnX;
    const float half = 150;  // half a row
    const int n = levelList->childCount();
    const int current = CurrentLevel(game);
    const bool entry = idx > 0;
    // The level after this row's last must exist, or the road ends at the final button.
    const bool exit = firstLevel + buttons <= StageList::main->totalLevels;
    int used = 0;
    // A straight stretch of road; golden once the player has reached `level`, pale ahead.
    auto stretch = [&](Vector2 from, Vector2 to, int level) {
        // A full row of 4 buttons takes at most 7 stretches, 5 across and 2 down, of the 8 pieces
        // StageRow makes. With more buttons, add pieces, or the last stretches go missing.
        if (used >= path->childCount()) return;
        GameObject* band = path->GetChild(used++);
        band->SetActive(true);
        RectTransform& rect = Ui::Rect(band);
        rect.anchoredPosition = (from + to) * 0.5f;
        // The added road width gives a straight line its thickness and carries each end half a
        // width further, so corners close without a notch.
        rect.sizeDelta = {std::abs(to.x - from.x) + roadWidth, std::abs(to.y - from.y) + roadWidth};
        if (auto* image = band->GetComponent<Image>())
            image->color = level <= current ? Color::Hex(0xFFD75E) : ahead;
    };
    // Across the row through the buttons in the order played, with a turn down at each end.
    std::vector<float> xs;
    if (entry) xs.push_back(-exitX);
    for (int j = 0; j < buttons; ++j) xs.push_back(ColumnPosition(leftToRight ? j : n - 1 - j).x);
    if (exit) xs.push_back(exitX);
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        // The level a stretch leads to. With an entry turn, stretch 0 ends at the row's first
        // button; in row 0 it starts from that button and leads to level 2.
        const int reached = firstLevel + static_cast<int>(i) + (entry ? 0 : 1);
        stretch({xs[i], 0}, {xs[i + 1], 0}, reached);
    }
    // Into the row from the one above, through the gate when the row opens a chapter.
    const float above = half + (gate && gate->activeSelf() ? gateHeight : 0);
    if (entry) stretch({-exitX, above}, {-exitX, 0}, firstLevel);
    if (exit) stretch({exitX, 0}, {exitX, -half}, firstLevel + buttons);
    // A recycled row may have used more pieces for its former place on the map.
    for (int k = used; k < path->childCount(); ++k) path->GetChild(k)->SetActive(false);
}

void StageList::Awake() {
    main = this;
    // The ListView must already be on the object, as BuildHomePage arranges; without it OnEnable
    // does nothing.
    mLoopListView = GetComponent<ListView>();
}

void StageList::OnDestroy() {
    // Leaves the pointer alone if another list has since taken over.
    if (main == this) main = nullptr;
}

void StageList::OnEnable() {
    if (!mLoopListView) return;
    // Rounded up, so a part-filled last row counts: 34 levels at 4 a row make 9 rows.
    totalStages = static_cast<int>(std::ceil(static_cast<double>(totalLevels) / levelsPerStage));
    // The view opens a row above the current level's; the advert, once one has loaded, stands there.
    const int top = std::max(0, (CurrentLevel(game) - 1) / levelsPerStage - 1);
    const bool advert = CrossAdsAssistant::main && CrossAdsAssistant::main->IsLoaded();
    // Never the first item, which the map's top bar covers.
    crossAdIndex = advert ? std::max(1, top) : -1;
    const int items = totalStages + (advert ? 1 : 0);
    // A chapter's first row is taller by its gate.
    mLoopListView->heightOf = [this](int index) {
        const float row = mLoopListView->itemHeight;
        return index != crossAdIndex && OpensChapter(RowOf(index)) ? row + Stage::gateHeight : row;
    };
    if (!initialized) {
        mLoopListView->Init(items,
                            [this](ListView& view, int index) { return OnGetItemByIndex(view, index); });
        initialized = true;
    } else {
        mLoopListView->SetItemCount(items);
    }
    // The item count may be the same as before while stars and the current level have moved on, so
    // the rows are refreshed too.
    mLoopListView->RefreshAll();
    mLoopListView->MoveToIndex(top, 0);
}

ListItem* StageList::OnGetItemByIndex(ListView& listView, int index) {
    if (index < 0 || index >= listView.itemCount()) return nullptr;
    ListItem* item = nullptr;
    if (index == crossAdIndex) {
        item = listView.NewItem("InnerAd");
    } else {
        // The names must match the templates that BuildHomePage registers.
        item = listView.NewItem("Stage");
        if (item)
            if (auto* row = item->GetComponent<Stage>())
                row->Refresh(RowOf(index));
    }
    if (item && !item->firstUseDone) item->firstUseDone = true;
    return item;
}

void PlayButton::OnEnable() {
    level = CurrentLevel(game);
    // Clearing the last level moves the current one past the total. The first button then gives
    // way to the second, so their order in the list matters.
    bool finished = StageList::main && level > StageList::main->totalLevels;
    if (buttons.size() >= 2) {
        buttons[0]->SetActive(!finished);
        buttons[1]->SetActive(finished);
    }
    if (bnt) bnt->SetInteractable(!finished);
}

void PlayButton::StartGame() {
    StartRoutine(Start(level));
}

Routine PlayButton::Start(int number) {
    PreLevelPopup::Open(game, number);
    co_return;
}

std::optional<int> NextChest::NextLevel(int totalLevels) {
    // Searches from level 1, so an earned but unclaimed chest comes before any still ahead. A
    // total of 0 finds none.
    for (int level = 1; level <= totalLevels; ++level)
        if (Bonus::ChestAt(level) && !Bonus::IsClaimed(level)) return level;
    return std::nullopt;
}

std::string NextChest::Situation() const {
    // A text that changes whenever a claim or the current level does, such as []@7 with no claims
    // at level 7. Update compares it, so the search through the levels runs only after a change.
    return TarselPrefs::GetString(Bonus::keyClaimedChests, "[]") + "@" + std::to_string(CurrentLevel(game));
}

void NextChest::Update() {
    if (Situation() != shownFor) Refresh();
}

void NextChest::Refresh() {
    // Noted before the early returns, so that Update does not search again while nothing has
    // changed.
    shownFor = Situation();
    std::optional<int> next = NextLevel(StageList::main ? StageList::main->totalLevels : 0);
    if (!chest) return;
    chest->gameObject->SetActive(next.has_value());
    if (!next) return;
    // NextLevel answers only levels that have a chest, so there is a reward to dereference.
    chest->reward = *Bonus::ChestAt(*next);
    // Here level is the caption under the chest, not a number.
    if (level) Ui::SetCaption(level, Ui::Tr("level_short", {std::to_string(*next)}));
    if (ready) ready->SetActive(CurrentLevel(game) >= *next);
    Engine::RequestRedraw();
}
