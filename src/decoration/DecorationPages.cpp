#include "decoration/DecorationPages.h"

#include "screens/PageBook.h"
#include "screens/Ui.h"

void AddDecorationPages(PageBook& book) {
    book.PlaceholderPopup("NeedMoreGems", Ui::Tr("needmoregems_title"), Ui::Tr("needmoregems_message"));
}

void FillDecorationStripPage(GameObject* page) {
    Ui::StripTitle(page, Ui::Tr("decoration_title"));
}
