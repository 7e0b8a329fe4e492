#include "store/StorePages.h"

#include "screens/PageBook.h"
#include "screens/Ui.h"

void AddStorePages(PageBook& book) {
    book.PlaceholderPopup("StoreBooster", "Boosters", "Undo, hint and shuffle.");
    book.PlaceholderPopup("StoreCoin", "Coins", "Coin packs.");
    book.PlaceholderPopup("PurchaseSuccessful", "Thank you!", "Your purchase arrived.");
}

void FillStoreStripPage(GameObject* page) {
    Ui::StripTitle(page, "Store");
}
