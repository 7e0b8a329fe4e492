#pragma once

#include <string>

class CPanel;
class GameObject;
class PageBook;
struct GameContext;

// The store's popups: boosters for coins, coin packs and the thanks after a purchase.
void AddStorePages(PageBook& book);
// The lose page's continue by video, above its continue for coins (the lose page's UIRevive shows
// it while the tray is full).
void FillVideoContinue(CPanel* losePage, const GameContext& game);
// The store page of the main screen's strip.
void FillStoreStripPage(GameObject* page, const GameContext& game);
// The shipped catalogue of the store (JSON): real-money products, goods for coins, currencies.
std::string StoreCatalogueText();
