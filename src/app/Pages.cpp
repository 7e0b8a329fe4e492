#include "app/Pages.h"

#include "app/SaveNotices.h"
#include "app/Startup.h"
#include "app/Subscriptions.h"
#include "app/Terms.h"
#include "board/FieldAssistant.h"
#include "cloud/CloudPages.h"
#include "decoration/CheckMission.h"
#include "decoration/DecorationAssistant.h"
#include "decoration/DecorationPages.h"
#include "decoration/TabGroup.h"
#include "home/AndroidBackButton.h"
#include "home/MainPages.h"
#include "home/MapPages.h"
#include "home/SettingsPages.h"
#include "home/StageList.h"
#include "play_ui/PlayPages.h"
#include "rewards/RewardPages.h"
#include "screens/NestedScrollManager.h"
#include "screens/PageBook.h"
#include "services/LinkPages.h"
#include "services/ServicePages.h"
#include "store/StorePages.h"
#include "themes/ThemePages.h"

namespace {

// The main screen follows the parts it shows: the map the level count of the episodes (as last
// read, and whenever the list is read again), the room the strip (it rests out of view, its
// markers shrink away, it refreshes them when the strip starts again).
void WireMainScreen(GameObject* mainScreen, const GameContext& game) {
    if (auto* stages = mainScreen->GetComponentInChildren<StageList>(true); stages && FieldAssistant::main) {
        if (FieldAssistant::main->listedLevels) stages->totalLevels = *FieldAssistant::main->listedLevels;
        stages->gameObject->AddComponent<Subscriptions>()->connections.push_back(
            FieldAssistant::main->levelsListed.Subscribe([stages](int levels) { stages->totalLevels = levels; }));
    }
    if (auto* strip = mainScreen->GetComponentInChildren<NestedScrollManager>(true)) {
        auto& connections = strip->gameObject->AddComponent<Subscriptions>()->connections;
        connections.push_back(strip->restarted.Subscribe([&game] {
            if (game.room) game.room->RefreshCheckMissions(false);
        }));
        connections.push_back(strip->roomInView.Subscribe([&game](float shown) {
            if (game.room) game.room->SetRoomShown(shown > 0);
            CheckMission::ScaleAll(shown);
        }));
    }
}

// The main screen's strip, left to right. The map is the page the strip opens on; the room's page
// is filled with the strip, its art drawn when it first shows; the others when first seen.
std::vector<StripPageSpec> StripPages(const GameContext& game) {
    return {
        {"Store", "tab_store", "🛒", [&game](GameObject* page) { FillStoreStripPage(page, game); }, {}, true},
        {"Decoration", "tab_room", "🛋️", [&game](GameObject* page) { FillDecorationStripPage(page, game); },
         AddDecorationTabBadge},
        {"Home", "tab_map", "🗺️",
         [&game](GameObject* page) {
             BuildHomePage(page, game);
             AddBonusButtons(page, game);
         }},
        {"Themes", "tab_themes", "🎨",
         [&game](GameObject* page) {
             TabGroup::Build(FillThemesStripPage(page, game), 250,
                             {{{"themes_tiles", [&game](GameObject* area) { FillTileThemes(area, game); }},
                               {"themes_backgrounds", [&game](GameObject* area) { FillBackgroundThemes(area, game); }},
                               {"themes_rooms", [&game](GameObject* area) { FillRoomsTab(area, game); }}}});
         },
         {}, true},
        {"Settings", "tab_settings", "⚙️",
         [&game](GameObject* page) { AddCloudSettings(FillSettingsStripPage(page, game), game); }, {}, true},
    };
}

}  // namespace

std::vector<std::string> StripPageNames() {
    static const GameContext none;  // the builders are not called
    std::vector<std::string> names;
    for (const StripPageSpec& page : StripPages(none)) names.push_back(page.name);
    return names;
}

void BuildPages(UIAssistant& ui, const GameContext& game) {
    PageBook book(ui.gameObject, game);
    AddMainPages(book, StripPages(game),
                 [&game](GameObject* mainScreen) { WireMainScreen(mainScreen, game); });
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
    book.Finish(ui);
    ui.gameObject->AddComponent<AndroidBackButton>(game);
}
