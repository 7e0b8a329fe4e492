#pragma once
#include <functional>
#include <string>

#include "play_ui/BoosterButton.h"
#include "utils/ItemCatalogue.h"

class CPanel;
class PageBook;
struct GameContext;

// The button of an in-level booster on a bar of boosters, at its place on the bar and named like its
// item. A tutorial copy (named name) uses its booster for free and shows so on its badge.
GameObject* AddBoosterButton(GameObject* bar, const Item& booster, const GameContext& game,
                             bool isTutorial = false, const std::string& name = "");
// How far from the bar's middle the board's bar puts a booster of the catalogue; 0 for one not on it.
float BoosterBarX(const std::string& key);

// The pages of a level in play: the field's controls (also under the tutorials), the last moves,
// the win, the loss, the pause and the in-game settings. The rewards fill in the win page's reward,
// the ads the lose page's continue by video (the lose page's UIRevive shows it).
using PageFill = std::function<void(CPanel* page, const GameContext& game)>;
void AddPlayPages(PageBook& book, const PageFill& fillWinReward, const PageFill& fillVideoContinue);
