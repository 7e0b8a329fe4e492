#pragma once

class GameObject;
class PageBook;

// The store's popups: boosters for coins, coin packs and the thanks after a purchase.
void AddStorePages(PageBook& book);
// The store page of the main screen's strip.
void FillStoreStripPage(GameObject* page);
