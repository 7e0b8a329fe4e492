#pragma once

#include <string>

class GameObject;
class PageBook;
struct GameContext;

// The store's popups: boosters for coins, coin packs and the thanks after a purchase.
void AddStorePages(PageBook& book);
// The store page of the main screen's strip.
void FillStoreStripPage(GameObject* page, const GameContext& game);
// The shipped catalogue of the store (JSON): real-money products, goods for coins, currencies.
std::string StoreCatalogueText();
