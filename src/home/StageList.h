#pragma once
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/ListView.h"
#include "platform/engine/Text.h"
#include "platform/engine/Tween.h"
#include "utils/GameContext.h"

#include <optional>
#include <string>

class ScoreStarFromMemory;

// One level on the map: locked, current, or cleared with its stars.
class LevelButton : public Component {
public:
    explicit LevelButton(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    int level = 0;
    GameObject* imgLocked = nullptr;
    GameObject* imgCurrent = nullptr;
    ScoreStarFromMemory* stars = nullptr;
    Button* bnt = nullptr;
    Text* level_number = nullptr;
    Image* face = nullptr;  // blue once cleared, golden while it is the level to play
    GameObject* isHard = nullptr;
    bool isInitialize = false;

    static constexpr Color clearedColour = Color::Hex(0x5FB8FF);
    static constexpr Color currentColour = Color::Hex(0xFFB62E);
    static constexpr float currentScale = 1.12f, lockedScale = 0.84f;

    static constexpr float shakeSeconds = 0.4f;
    static constexpr float shakePixels = 18;

    void Initialize(bool force);
    bool IsLocked() const;
    // Starts the level, or shakes and knocks when it is still locked.
    void OnClicked();

protected:
    void Awake() override;

private:
    Routine OnStartGame();
    void RefuseLocked();
    TweenPtr shake;
};

// One row of level buttons.
class Bonus;

// The map is a road: rows run left to right and right to left in turn, the path turning at the
// row's end down to the next, each chapter of twenty levels on the ground of its own background.
// A chapter's first row opens with its gate: the chapter's landmark and its name.
class Stage : public Component {
public:
    explicit Stage(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    GameObject* levelList = nullptr;  // its children are the row's LevelButtons, in the order played
    Bonus* chest = nullptr;           // shown when the row holds a level with a chest not yet claimed
    GameObject* chestReady = nullptr;  // the chest's glow, once the player may open it
    Image* ground = nullptr;          // the chapter's background behind the row
    std::vector<Text*> motifs;        // the chapter's faint pictures on the ground
    GameObject* path = nullptr;       // its children are the road's stretches, used as many as needed
    GameObject* gate = nullptr;       // above the buttons, shown on a chapter's first row
    Image* landmark = nullptr;
    Text* chapterNumber = nullptr;    // "Chapter 2"
    Text* chapterName = nullptr;
    Text* chapterStars = nullptr;   // "45/60", shown from the chapter's first level on
    // Fills row idx (0-based row number, not list index).
    void Refresh(int idx);

    // Where the button of column c (0 at the left) sits in a row.
    static Vector2 ColumnPosition(int column);
    static constexpr float turnX = 450;  // the path turns down to the next row this far out
    static constexpr float roadWidth = 56;
    static constexpr int levelsPerChapter = 20;
    static constexpr float gateHeight = 400;  // a chapter's first row is this much taller
    static constexpr float landmarkWidth = 460;
    // Chapters from 1 up, twenty levels each; their names come round again after the last one named.
    static int ChapterOf(int level) { return (level - 1) / levelsPerChapter + 1; }
    static constexpr int namedChapters = 50;
    static std::string NameKey(int chapter);
    // The background theme whose ground and landmark the chapter has.
    static const std::string& ThemeOf(int chapter);

private:
    void LayPath(int idx, int buttons, int firstLevel, Color ahead);
};

// The level list of the map: rows of levelsPerStage buttons from level 1 up, built only while in
// view, with one house-ad row two rows above the current level's (never the first) once a house ad
// has loaded.
class StageList : public Component {
public:
    explicit StageList(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    static StageList* main;
    ListView* mLoopListView = nullptr;
    int totalLevels = 1000;
    int levelsPerStage = 4;
    int crossAdIndex = -1;  // the list index of the house-ad row; -1 without one
    int totalStages = 0;    // rows of levels
    bool initialized = false;

    ListItem* OnGetItemByIndex(ListView& listView, int index);
    // The row number item index shows (not the house ad's item).
    int RowOf(int index) const { return crossAdIndex >= 0 && index > crossAdIndex ? index - 1 : index; }
    // A row opens a chapter when it holds the chapter's first level.
    bool OpensChapter(int row) const {
        const int before = row * levelsPerStage;  // levels in the rows above
        return before % Stage::levelsPerChapter == 0 ||
               before / Stage::levelsPerChapter != (before + levelsPerStage - 1) / Stage::levelsPerChapter;
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

// Starts the player's current level; shows its second picture when every level is cleared.
class PlayButton : public Component {
public:
    explicit PlayButton(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    int level = 0;
    std::vector<GameObject*> buttons;  // 0: the normal look, 1: nothing left to play
    Button* bnt = nullptr;
    void StartGame();

protected:
    void OnEnable() override;

private:
    Routine Start(int number);
};

// The next chest still to open, beside the Play button: where it waits on the road, golden once it
// can be opened; a tap on it is a tap on that chest. It follows the chests claimed and the level
// reached while it shows.
class NextChest : public Component {
public:
    explicit NextChest(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile

    Bonus* chest = nullptr;       // on a child, hidden once every chest is open
    Text* level = nullptr;        // "LV.30"
    GameObject* ready = nullptr;  // its glow
    // The first chest not claimed yet, the earliest first; none once every chest is open.
    static std::optional<int> NextLevel(int totalLevels);

protected:
    void OnEnable() override { Refresh(); }
    void Update() override;

private:
    void Refresh();
    std::string shownFor;  // the claimed chests and the level it was refreshed for
    std::string Situation() const;
};
