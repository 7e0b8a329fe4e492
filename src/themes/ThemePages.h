#pragma once

class GameObject;
class PageBook;

// The popups of tile sets and backgrounds: unlocked, or waiting on a higher level.
void AddThemePages(PageBook& book);
// The themes page of the main screen's strip.
void FillThemesStripPage(GameObject* page);
