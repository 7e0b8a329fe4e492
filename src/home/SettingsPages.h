#pragma once

class GameObject;
struct GameContext;
// The settings page of the main screen's strip; answers the scrolling list, where more buttons go.
GameObject* FillSettingsStripPage(GameObject* page, const GameContext& game);
