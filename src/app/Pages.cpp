#include "app/Pages.h"

#include "app/SaveNotices.h"
#include "app/Startup.h"
#include "app/Terms.h"
#include "cloud/CloudPages.h"
#include "decoration/DecorationPages.h"
#include "decoration/TabGroup.h"
#include "home/AndroidBackButton.h"
#include "home/MainPages.h"
#include "home/MapPages.h"
#include "home/SettingsPages.h"
#include "play_ui/PlayPages.h"
#include "rewards/RewardPages.h"
#include "screens/PageBook.h"
#include "services/LinkPages.h"
#include "services/ServicePages.h"
#include "store/StorePages.h"
#include "themes/ThemePages.h"

void BuildPages(UIAssistant& ui, const GameContext& game) {
    PageBook book(ui.gameObject, game);
    AddMainPages(
        book,
        {
            {"Store", "tab_store", "🛒", [&game](GameObject* page) { FillStoreStripPage(page, game); }},
            {"Decoration", "tab_room", "🛋️",
             [&game](GameObject* page) { FillDecorationStripPage(page, game); }, AddDecorationTabBadge},
            {"Home", "tab_map", "🗺️",
             [&game](GameObject* page) {
                 BuildHomePage(page, game);
                 AddBonusButtons(page, game);
             }},
            {"Themes", "tab_themes", "🎨",
             [&game](GameObject* page) {
                 TabGroup::Build(
                     FillThemesStripPage(page, game), 250,
                     {{{"themes_tiles", [&game](GameObject* area) { FillTileThemes(area, game); }},
                       {"themes_backgrounds",
                        [&game](GameObject* area) { FillBackgroundThemes(area, game); }},
                       {"themes_rooms", FillRoomsTab}}});
             }},
            {"Settings", "tab_settings", "⚙️",
             [&game](GameObject* page) { AddCloudSettings(FillSettingsStripPage(page, game), game); }},
        });
    AddStartupPages(book);
    AddSaveNotices(book);
    AddPlayPages(book, FillWinReward, FillVideoContinue);
    AddMapPages(book);
    AddRewardPages(book);
    AddStorePages(book);
    AddThemePages(book);
    AddDecorationPages(book);
    AddLinkPages(book);
    auto settled = [&game] { return StartupSettled(game); };
    AddCloudPages(book, settled);
    // Last, so that its popups lie over every page.
    AddServicePages(book, settled, [&game] { Terms::AgreeTerms(game); });
    ui.pages = book.Finish();
    ui.gameObject->AddComponent<AndroidBackButton>(game);
}
