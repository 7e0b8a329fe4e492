#pragma once

class GameObject;
class PageBook;
struct GameContext;

// Fills the home page of the main screen: the level list, the coin counter and the play button.
// page is the strip's home page object; it becomes the list's scroll view.
void BuildHomePage(GameObject* page, const GameContext& game);
// The map's popups: a level or feature not open yet.
void AddMapPages(PageBook& book);
