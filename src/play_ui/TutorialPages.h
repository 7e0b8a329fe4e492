#pragma once
#include "screens/CPanel.h"

struct GameContext;

// The tutorial steps shown over the field on the tutorial levels, and the pointing hand's template.
// settings is the field's settings button, hidden while a step waits.
CPanel* BuildTutorialPanel(GameObject* root, GameObject* settings, const GameContext& game);
// The outer tutorial's panel "Tutorial_Outer": hints that any tap dismisses, one for each booster
// chosen before a level.
CPanel* BuildTutorialOuterPanel(GameObject* root, const GameContext& game);
