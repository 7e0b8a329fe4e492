#pragma once
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/SessionEvents.h"
#include "board/rules/Boosters.h"
#include "platform/engine/Component.h"
#include "platform/engine/DateTime.h"
#include "utils/GameContext.h"
#include "utils/Utils.h"

class Slot;
class UserProfile;

// The level session: from the start of a chosen level until it is won, lost for good, restarted
// or left. Holds whether play is on and taps are allowed, the time budget, the stars and the
// continues; runs the in-level boosters; and decides which tiles the cover rule leaves free.
class SessionAssistant : public Component {
public:
    enum class BOOSTER_USE { NOTUSED = 0, BOOSTER = 1 };

    static SessionAssistant* main;
    static int session_count_play;  // sessions started since the program started

    // The session plays for the context's profile.
    explicit SessionAssistant(const GameContext& game) : game(game) {}

    // What happens in the session, and what it asks of the game around it (app/ wires both).
    SessionEvents events;
    BoardHost host;
    TutorialType tutorial = TutorialType::NONE;  // the tutorial running now; NONE when none

    bool isPlaying = false;
    bool iteraction = true;  // taps and boosters allowed
    float timeLeft = 0;      // seconds; nothing counts it down
    // The time budget as the star bar shows it: it follows timeLeft at the whole limit per second
    // of real time. Each star goes when it falls to 75, 50 or 25 % of the limit, shown or not.
    float starClock = 0;
    int stars = 3;
    int score = 0;
    int eventCount = 0;
    int extraReviveCount = 0;
    bool extraVideoDone = false;
    bool extraBoosterDone = false;
    bool doubleCoinsDone = false;
    bool clearRewardDone = false;
    bool isFirstClear = false;
    // Paid uses of each in-level booster this session, by item key.
    std::map<std::string, int> boosterUses;
    int UsesOf(const std::string& key) const {
        auto found = boosterUses.find(key);
        return found == boosterUses.end() ? 0 : found->second;
    }
    DateTime play_start_time;
    BOOSTER_USE useBooster = BOOSTER_USE::NOTUSED;
    // The pre-level boosters that acted in this session, by item key: a restart while play is on
    // deals them again without spending another.
    std::vector<std::string> startBoosters;
    bool targetRoutineIsOver = false;
    bool limitationRoutineIsOver = false, outOfLimit = false;
    bool TestMode = false;
    // A record the session keeps of tile pairs; no rule reads it.
    std::unordered_map<Pellic::Utils::Pair, int> matchedPairs;

    // Puts the session to the state of a level about to start.
    static void Reset();
    void StartSession();
    // Play is on and no tile animates.
    bool CanIWait() const;
    // Adds to the time budget, never above the level's limit.
    void AddTime(float seconds);
    // Uses a "time" item: 15 s more, beyond the limit, and play goes on.
    void AddExtraTime();
    void Continue();
    // The tray is full and nothing clears.
    void ShowLosePopup();
    void CompleteWin(bool bUserSkip);
    // Continues after a loss: for coins (200, 300, 400 …) or for a rewarded video.
    void ReviveCoins();
    void ReviveVideo();
    int RevivePrice() const { return 200 + 100 * extraReviveCount; }
    void PlayNextLevel();
    void RestartLevel();
    void Quit();
    void ShowSettingPopup();
    // Shows the pause page (the back key: the level's settings) while play is on and no tutorial
    // runs, on any screen the level is shown on, unless the busy panel is up. The back key and the
    // window going away call it.
    void ShowPausePopup(const std::string& page = "Pause");
    int GetLevel() const;
    // The share of the level's time limit the star bar shows (full for a level without a limit).
    float StarClockShare() const;
    // The rating prompt or a background unlocked at the current level, when due, instead of the
    // next level; true when it opened its page.
    bool CheckNextEvents(int level);

    // The in-level boosters; free uses charge nothing. The handle ends with the booster.
    // An in-level booster of the item catalogue by its key: its rule, applied to the board. A key
    // the catalogue has no rule for does nothing.
    RoutineHandle UseBooster(const std::string& key, bool free);
    RoutineHandle BoosterReDo(bool free) { return UseBooster("redo", free); }
    RoutineHandle BoosterHint(bool free) { return UseBooster("hint", free); }
    RoutineHandle BoosterShuffle(bool free) { return UseBooster("shuffle", free); }

    // The board as the boosters' rules see it: the board's tiles in record order (with readyOnly,
    // only those not animating), numbered by their place in tiles, and the tray's colours.
    struct BoosterScene {
        std::vector<Slot*> tiles;
        std::vector<BoardRules::BoardTile> board;
        std::vector<int> tray;
        BoardRules::BoosterBoard Board() const { return {board, tray}; }
    };
    BoosterScene SceneForBoosters(bool readyOnly) const;
    // Clears the tiles of the scene where they lie, and frees what they covered.
    void ClearTiles(const BoosterScene& scene, const std::vector<int>& cleared);
    // A booster of the item catalogue whose effect needs no waiting (clearing tiles that do not
    // animate, more time), at once; nothing for a key without a rule.
    void ApplyAtOnce(const std::string& key);

    // The cover rule: a tile is covered while an idle tile lies on one of the four diagonal
    // columns above it, or straight above it two, four… floors up, below the level's floors.
    // ignored counts as gone (to ask what a tap would uncover).
    bool IsCovered(const Slot& tile, const Slot* ignored = nullptr) const;
    // Evaluates the tile, sets its tint and button, and returns true when it is free.
    bool CheckVisibleUp(Slot* tile);
    // Evaluates again what tile covered, once it has stopped being idle.
    void CheckVisibleDown(Slot* tile);
    void CheckVisibleAll();
    // The nearest idle tile of each column beneath tile: the ones its leaving may free.
    std::vector<Slot*> CoveredBy(const Slot& tile) const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Update() override;

private:
    UserProfile& Profile() const;
    const GameContext& game;  // the profile
    Routine TargetSessions();
    Routine BaseSession();
    Routine YouWinMoves();
    Routine OnReviveVideo();
    Routine ProcessRevive();
    // The next level, unless an event page takes its place: the session's routines stop first.
    void PlayLevelRoutine(int level);
    Routine OnPlayLevelRoutine(int level);
    Routine QuitRoutine();
    // Applies a booster's rule to the board and animates it; a paid use that acted is charged.
    Routine OnBooster(BoardRules::BoosterRule rule, std::string key, bool free);
    // A paid booster that acted takes one of its item and counts the use.
    void Charge(const std::string& key);
    // Moves the star clock on and takes at most one star a frame.
    void FollowStars(float realDelta);
};
