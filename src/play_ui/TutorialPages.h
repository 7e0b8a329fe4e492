#pragma once
#include "screens/CPanel.h"

// The tutorial steps shown over the field on the tutorial levels, and the pointing hand's template.
// settings is the field's settings button, hidden while a step waits.
CPanel* BuildTutorialPanel(GameObject* root, GameObject* settings);
// The outer tutorial's panel "Tutorial_Outer": hints that any tap dismisses.
CPanel* BuildTutorialOuterPanel(GameObject* root);
