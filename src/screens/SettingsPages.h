#pragma once

class GameObject;
class PageBook;

// The settings' popups: the rating prompt.
void AddSettingsPages(PageBook& book);
// The settings page of the main screen's strip.
void FillSettingsStripPage(GameObject* page);
