#include "screens/SettingsPages.h"

#include "screens/PageBook.h"
#include "screens/Ui.h"

void AddSettingsPages(PageBook& book) {
    book.PlaceholderPopup("RateIt", "Enjoying Quorlin?", "Tell us what you think.");
}

void FillSettingsStripPage(GameObject* page) {
    Ui::StripTitle(page, "Settings");
}
