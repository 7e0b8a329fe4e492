#pragma once
#include "screens/CPanel.h"

struct GameContext;

// The pointing hand's template, which the tutorial's steps make their hands of.
void AddHandTemplate();
// The tutorial steps shown over the field on the tutorial levels. settings is the field's
// settings button, hidden while a step waits.
CPanel* BuildTutorialPanel(GameObject* root, GameObject* settings, const GameContext& game);
// The outer tutorial's panel "Tutorial_Outer": hints that any tap dismisses, one for each booster
// chosen before a level.
CPanel* BuildTutorialOuterPanel(GameObject* root, const GameContext& game);
