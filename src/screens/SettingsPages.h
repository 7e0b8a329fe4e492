#pragma once

class GameObject;
// The settings page of the main screen's strip; answers the scrolling list, where more buttons go.
GameObject* FillSettingsStripPage(GameObject* page);
