#include "decoration/DecorationPages.h"

#include "screens/PageBook.h"
#include "screens/Ui.h"

void AddDecorationPages(PageBook& book) {
    book.PlaceholderPopup("NeedMoreGems", "More gems", "Clear levels to earn gems.");
}

void FillDecorationStripPage(GameObject* page) {
    Ui::StripTitle(page, "Decoration");
}
