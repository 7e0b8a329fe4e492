#pragma once

class GameObject;
// The settings page of the main screen's strip.
void FillSettingsStripPage(GameObject* page);
