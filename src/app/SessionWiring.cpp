#include "app/SessionWiring.h"

#include "app/SyncAssistant.h"

#include <utility>
#include <vector>

#include "board/SessionAssistant.h"
#include "platform/engine/GameObject.h"
#include "play_ui/BoosterExplanation.h"
#include "play_ui/PreLevelBoosters.h"
#include "play_ui/ScoreBar.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/ItemCounter.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "services/ServiceAssistant.h"
#include "services/TrackingAssistant.h"
#include "store/AdsAssistantS.h"
#include "themes/ThemeAssistant.h"
#include "themes/ThemeBGSelector.h"
#include "utils/ProjectParameters.h"
#include "utils/ItemCatalogue.h"
#include "utils/GameContext.h"

namespace {

// Holds the session's subscriptions on its object, so that they end with it.
class SessionSubscriptions : public Component {
public:
    std::vector<Connection> connections;
};

void ShowPage(const GameContext& game, const std::string& page) {
    if (game.pages) game.pages->ShowPage(page);
}

bool LoadingPanelShown(const GameContext& game) {
    return game.pages->GetPanelVisible("LoadingSimple");
}

// The pages that follow the session, in the order they used to be called from it.
void WirePages(SessionEvents& events, const GameContext& game, std::vector<Connection>& out) {
    out.push_back(events.loading.Subscribe([&game] { ShowPage(game, "Loading"); }));
    out.push_back(events.boardShown.Subscribe([&game](TutorialType tutorial) {
        ShowPage(game, tutorial != TutorialType::NONE ? "Tutorial" : "Field");
    }));
    out.push_back(events.starsReset.Subscribe([] { ScoreBarStar::RaiseRefresh(); }));
    out.push_back(events.starLost.Subscribe([](StarType star) { ScoreBar::RaiseStarGet(star); }));
    out.push_back(events.itemsChanged.Subscribe([] { ItemCounter::RefreshAll(); }));
    out.push_back(events.coinsShort.Subscribe([&game](int) {
        if (game.pages) game.pages->StackPage("StoreCoin", true);
    }));
    out.push_back(events.resumed.Subscribe([&game] { ShowPage(game, "Field"); }));
    out.push_back(events.levelUnavailable.Subscribe([&game](int) { ShowPage(game, "MainUI"); }));
    out.push_back(events.leaving.Subscribe([&game] { ShowPage(game, "Loading"); }));
    out.push_back(events.left.Subscribe([] {
        if (ServiceAssistant::main) ServiceAssistant::main->LevelMapPopup(ServiceAssistant::EventPopup::NONE);
    }));
    // The pause and the level's settings open over the board only, never over the busy panel.
    out.push_back(events.pauseAsked.Subscribe([&game](const std::string& pausePage) {
        if (!game.pages) return;
        auto page = game.pages->CurrentPage;
        if ((page == "Field" || page == "Tutorial" || page == "BurnLastMoves") && !LoadingPanelShown(game))
            game.pages->ShowPage(pausePage);
    }));
    out.push_back(events.settingsAsked.Subscribe([&game] {
        if (game.pages && game.pages->CurrentPage == "Field" && !LoadingPanelShown(game))
            game.pages->ShowPage("SettingInGame");
    }));
}

// A level's end: its sound, its page, its analytics, in that order.
void WireResults(SessionEvents& events, const GameContext& game, std::vector<Connection>& out) {
    out.push_back(events.levelLost.Subscribe([&game](int) {
        AudioAssistant::Shot("YouLose");
        AudioAssistant::Shot("YouLoseVoice");
        ShowPage(game, "YouLose");
        TrackingAssistant::EventLoggingGameOver();
    }));
    out.push_back(events.levelWon.Subscribe([](int) { AudioAssistant::Shot("YouWin"); }));
    out.push_back(events.winRecorded.Subscribe([&game](int) {
        ShowPage(game, "YouWin");
        TrackingAssistant::EventLoggingGameClear();
        TrackingAssistant::EventHuddleLevel();
    }));
}

void WireSoundsAndAnalytics(SessionEvents& events, std::vector<Connection>& out) {
    out.push_back(events.levelStarted.Subscribe([](int) { TrackingAssistant::EventLoggingGameStart(); }));
    out.push_back(events.tileTouched.Subscribe([] { AudioAssistant::Shot("TouchTile"); }));
    out.push_back(events.tilesCleared.Subscribe([] { AudioAssistant::Shot("RemoveTiles"); }));
    out.push_back(events.boosterActed.Subscribe([](const std::string& key) {
        if (const Item* item = ItemCatalogue::Current().Find(key); item && !item->sound.empty())
            AudioAssistant::Shot(item->sound);
    }));
    out.push_back(events.boosterUsed.Subscribe(
        [](const std::string& item) { TrackingAssistant::EventItemUsed(item, 1, "booster", "user"); }));
    out.push_back(events.reviveBought.Subscribe([](int price) {
        TrackingAssistant::EventCoinConsumed(price, "revive", "purchase");
        TrackingAssistant::EventGameContinue("coins");
    }));
    out.push_back(events.levelEnded.Subscribe([](int, const std::string& result) {
        if (result == "quit" || result == "restart") TrackingAssistant::EventLevelQuit(result);
    }));
}

void WireAds(SessionEvents& events, std::vector<Connection>& out) {
    out.push_back(events.boardBuilding.Subscribe([] {
        if (AdsAssistantS::main)
            AdsAssistantS::main->ShowInterstitial(AdsAssistantS::Placement::DefaultInterstitial, false);
    }));
    // A player who just lost is not met by an advertisement on the way back in.
    out.push_back(events.levelEnded.Subscribe([](int, const std::string& result) {
        if (AdsAssistantS::main) AdsAssistantS::main->afterLoss = result == "lose";
    }));
}

// The rating prompt, a background the current level unlocks, or the level-start popup that explains
// a booster just reached, before the next level.
bool PageBeforeLevel(const GameContext& game, int level) {
    if (ServiceAssistant::main && ServiceAssistant::main->ShowRateIt()) return true;
    UserProfile& profile = game.profile->local_profile;
    for (const BGReward& reward : ProjectParameters::main->bgRewards) {
        if (profile.IsThemeBG(reward.themebg) || reward.level != profile.current_level) continue;
        profile.SetThemeBG(reward.themebg);
        ThemeBGSelector::unlockbg = reward.themebg;
        ShowPage(game, "UnlockBackground");
        return true;
    }
    if (BoosterExplanation::Due(profile)) {
        PreLevelPopup::Open(game, level);
        return true;
    }
    return false;
}

// The continue's rewarded video, with the busy panel up while it plays.
Routine ReviveVideo(const GameContext& game, bool& rewarded) {
    game.pages->SetPanelVisible("LoadingSimple", true, false);
    co_await AdsAssistantS::main->ShowRewardVideo(AdsAssistantS::Placement::Revive);
    game.pages->SetPanelVisible("LoadingSimple", false, false);
    rewarded = AdsAssistantS::main->rewardStatus == AdsAssistantS::RewardStatus::REWARED;
    if (rewarded) TrackingAssistant::EventGameContinue("video");
}

}  // namespace

void WireSession(SessionAssistant& session, const GameContext& game) {
    session.host = BoardHost{
        .pagesSettled = [] { return CPanel::uiAnimation == 0; },
        .tilePicture = [&game](int colour) {
            return game.themes ? game.themes->SpriteOf(colour) : SpritePtr{};
        },
        .reviveVideo = [&game](bool& rewarded) { return ReviveVideo(game, rewarded); },
        .pageBeforeLevel = [&game](int level) { return PageBeforeLevel(game, level); },
        .syncDone = [&game] { return !game.startup || game.startup->IsSyncDone(); },
    };
    auto& out = session.gameObject->AddComponent<SessionSubscriptions>()->connections;
    WireSoundsAndAnalytics(session.events, out);
    WirePages(session.events, game, out);
    WireResults(session.events, game, out);
    WireAds(session.events, out);
    // A level restarted while play is on gets again the boosters it was started with, already paid.
    out.push_back(session.events.levelEnded.Subscribe([&session, &game](int, const std::string& result) {
        if (result != "restart" || session.startBoosters.empty() || !game.pages) return;
        if (CPanel* field = game.pages->FindPanel("Field"))
            SUBoosterButton::Deal(field->gameObject, game, session.startBoosters, true);
    }));
}
