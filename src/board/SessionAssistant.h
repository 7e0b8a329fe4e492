#pragma once
#include <vector>

#include "platform/engine/Component.h"

class Slot;

// The level session. For now it holds what the board and the tray need of it: whether play is
// on and taps are allowed, the time budget, the lose hook, and the cover rule that decides which
// tiles may be tapped.
class SessionAssistant : public Component {
  public:
    static SessionAssistant* main;

    bool isPlaying = false;
    bool iteraction = true;  // taps and boosters allowed
    float timeLeft = 0;      // seconds; nothing counts it down

    // Puts the session to the state of a level about to start.
    static void Reset();
    void StartSession();
    // Play is on and no tile animates.
    bool CanIWait() const;
    // Adds to the time budget, never above the level's limit.
    void AddTime(float seconds);
    // The tray is full and nothing clears.
    void ShowLosePopup();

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
};
