#pragma once

class GameObject;
class PageBook;
struct GameContext;

// The popups of tile sets and backgrounds: unlocked, or waiting on a higher level.
void AddThemePages(PageBook& book);
// The themes page of the main screen's strip: its title and coins on the page's body, which is
// returned for the tabs below them.
GameObject* FillThemesStripPage(GameObject* page, const GameContext& game);
// The tile sets on offer, as cards from the top of area down.
void FillTileThemes(GameObject* area, const GameContext& game);
// The backgrounds, as cards from the top of area down.
void FillBackgroundThemes(GameObject* area, const GameContext& game);
