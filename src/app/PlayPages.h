#pragma once

class CPanel;
class GameObject;

// The pages of a level in play: the field's controls, the win, the loss, the pause and the
// in-game settings. Each returns its panel, built under root.
CPanel* BuildFieldPage(GameObject* root);
CPanel* BuildWinPage(GameObject* root);
CPanel* BuildLosePage(GameObject* root);
CPanel* BuildPausePage(GameObject* root, const char* name, const char* title);
// The reward popup: the pending reward, claimed once or, after a video, twice.
CPanel* BuildRewardPage(GameObject* root);
