#include "themes/ThemePages.h"

#include "screens/PageBook.h"
#include "screens/Ui.h"

void AddThemePages(PageBook& book) {
    book.PlaceholderPopup("UnlockBackground", "New background", "A new background is yours.");
    book.PlaceholderPopup("NeedMoreLevel", "Locked", "Reach a higher level first.");
    book.PlaceholderPopup("UnlockTile", "New tiles", "A new tile set is yours.");
}

void FillThemesStripPage(GameObject* page) {
    Ui::StripTitle(page, "Themes");
}
