#include "themes/ThemeTileItem.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/ItemCounter.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "services/TrackingAssistant.h"
#include "store/AdsAssistantS.h"
#include "store/StoreAssistant.h"
#include "themes/ThemeAssistant.h"
#include "themes/ThemeTileSelector.h"

std::string ThemeTileItem::selectedTheme = "Default";
std::vector<ThemeTileItem*> ThemeTileItem::all;

namespace {
const bool registered = (Engine::OnReset([] {
                             ThemeTileItem::selectedTheme = "Default";
                             ThemeTileItem::all.clear();
                         }),
                         true);

UserProfile& Profile(const GameContext& game) {
    return game.profile->local_profile;
}

// The videos watched for a theme; reading it adds no counter to the inventory.
int Watched(const GameContext& game, const std::string& key) {
    if (!game.profile) return 0;
    const auto& inventory = Profile(game).inventory;
    auto it = inventory.find(key);
    return it == inventory.end() ? 0 : it->second;
}

bool VideoAvailable() {
    return AdsAssistantS::main && AdsAssistantS::main->RewardedVideoAvailability();
}
}  // namespace

void ThemeTileItem::Awake() {
    all.push_back(this);
}

void ThemeTileItem::OnDestroy() {
    StopListening();
    std::erase(all, this);
}

void ThemeTileItem::Start() {
    themetile = gameObject->name;
    key = "theme_rv_" + themetile;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!IsHold() && needVideo > 0) {
        listening = std::make_shared<bool>(true);
        AdsAssistantS::onVideoAvailabilityChanged.push_back([this, alive = listening](bool available) {
            if (*alive) CoinBoxAreaRefresh(available);
        });
    }
    started = true;
    Refresh();
}

void ThemeTileItem::OnEnable() {
    if (started) Refresh();
}

void ThemeTileItem::StopListening() {
    if (listening) *listening = false;
    listening.reset();
}

bool ThemeTileItem::IsHold() const {
    return (needSeeds <= 0 && needVideo <= 0) ||
           (game.profile && Profile(game).IsThemeTile(gameObject->name));
}

void ThemeTileItem::Refresh() {
    bool held = IsHold();
    if (selected) selected->SetActive(selectedTheme == themetile);
    if (coinbox) coinbox->SetActive(!held);
    if (tiles)
        for (Graphic* picture : tiles->GetComponentsInChildren<Graphic>(true))
            picture->color = held ? Color::white() : Color{0.5f, 0.5f, 0.5f, 1};
    CoinBoxAreaRefresh(VideoAvailable());
}

void ThemeTileItem::RefreshAll() {
    for (ThemeTileItem* item : all) item->Refresh();
}

void ThemeTileItem::CoinBoxAreaRefresh(bool videoAvailable) {
    if (purchase_area) purchase_area->SetActive(true);
    if (loading_area) loading_area->SetActive(false);
    if (bntActive) bntActive->interactable = true;
    if (IsHold()) return;
    if (needSeeds > 0) {
        if (txtPrice) txtPrice->text = std::to_string(needSeeds);
        return;
    }
    if (videoAvailable) {
        if (txtPrice) txtPrice->text = std::to_string(Watched(game, key)) + "/" + std::to_string(needVideo);
    } else {
        if (purchase_area) purchase_area->SetActive(false);
        if (loading_area) loading_area->SetActive(true);
    }
    if (bntActive) bntActive->interactable = videoAvailable;
}

void ThemeTileItem::SelectTiles() {
    if (CPanel::uiAnimation > 0 || !selecting.done() || !game.profile) return;
    selecting = StartRoutine(OnSelectTiles());
}

Routine ThemeTileItem::OnSelectTiles() {
    if (!IsHold()) {
        if (needSeeds <= 0) {
            game.pages->SetPanelVisible("LoadingSimple", true, false);
            co_await AdsAssistantS::main->ShowRewardVideo(AdsAssistantS::Placement::GetTile);
            game.pages->SetPanelVisible("LoadingSimple", false, false);
            if (AdsAssistantS::main->rewardStatus != AdsAssistantS::RewardStatus::REWARED) co_return;
            // The watched video counts at once, so leaving the page never loses it.
            Profile(game)[key] += 1;
            if (Profile(game)[key] < needVideo) {
                game.profile->SaveUserInventory();
                Refresh();
                co_return;
            }
            Profile(game).SetThemeTile(themetile);
            game.profile->SaveUserInventory();
            StopListening();
        } else {
            if (!StoreAssistant::CanPurchase(game, needSeeds)) co_return;
            AudioAssistant::Shot("GoldCoins");
            Profile(game)["coins"] -= needSeeds;
            TrackingAssistant::EventCoinConsumed(needSeeds, "select_tile", themetile);
            Profile(game).SetThemeTile(themetile);
            game.profile->SaveUserInventory();
            ItemCounter::RefreshAll();
        }
        ShowUnlockTitle(themetile);
    }
    selectedTheme = themetile;
    if (game.themes) game.themes->SetThemeSprites(themetile);
    RefreshAll();
    TrackingAssistant::EventSelectedTile("Self", themetile);
}

void ThemeTileItem::ShowUnlockTitle(const std::string& theme_tile) {
    ThemeTileSelector::SetUnlockTitle(theme_tile);
    game.pages->StackPage("UnlockTile", true);
}
