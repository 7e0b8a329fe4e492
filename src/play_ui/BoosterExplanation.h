#pragma once
#include "utils/GameContext.h"

class UserProfile;
struct Item;

// A booster to choose before a level is explained once, the first time the level-start popup opens
// after the player reaches the level the catalogue unlocks it at: its picture, what it does and one
// to try, over the popup, until the player taps.
namespace BoosterExplanation {

// The first booster (by unlock level) the player has reached and not yet had explained; none when
// every one reached was explained.
const Item* Due(const UserProfile& profile);

// Shows the due explanation in the panel "Tutorial_Outer", records it in the profile and gives one
// of the booster to try. False when none is due.
bool ShowDue(const GameContext& game);

}  // namespace BoosterExplanation
