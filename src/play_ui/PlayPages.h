#pragma once
#include <string>

#include "play_ui/BoosterButton.h"

class PageBook;

// A booster button on a bar of boosters, x pixels from the bar's middle. A tutorial copy uses its
// booster for free and shows so on its badge.
GameObject* AddBoosterButton(GameObject* bar, const char* name, const std::string& icon,
                             BoosterButton::BoosterButtonType type, float x, bool isTutorial = false);

// The pages of a level in play: the field's controls (also under the tutorials), the last moves,
// the win, the loss, the pause and the in-game settings.
void AddPlayPages(PageBook& book);
