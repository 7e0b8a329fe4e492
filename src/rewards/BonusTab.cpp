#include "rewards/BonusTab.h"

#include <nlohmann/json.hpp>

#include "board/Level.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "play_ui/CoinBubble.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/ItemCounter.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "store/AdsAssistantS.h"
#include "utils/Singleton.h"
#include "utils/Utils.h"

MapReward BonusTab::currentReward;

namespace {
const bool registered = (Engine::OnReset([] { BonusTab::currentReward = {}; }), true);
}

void BonusTab::SetReward(const std::string& id, int count, RewardType type, int level) {
    currentReward = {level, id, count, type};
}

void BonusTab::SetCreditedReward(const std::string& id, int count, RewardType type, int level) {
    currentReward = {level, id, count, type, true};
}

void BonusTab::OnEnable() {
    if (rewardCount) {
        rewardCount->gameObject->SetActive(currentReward.count > 0);
        rewardCount->text = "x " + std::to_string(currentReward.count);
    }
    if (items)
        for (auto& child : items->children()) child->SetActive(child->name == currentReward.itemid);
}

void BonusTab::Claim(int multify) {
    int amount = multify * currentReward.count;
    if (currentReward.itemid == "coins")
        CoinBubble::Bubbling(gameObject, amount);
    else
        AudioAssistant::Shot("RainbowHeartCreate");
    int owed = currentReward.credited ? amount - currentReward.count : amount;
    if (game.profile && owed != 0) {
        game.profile->local_profile[currentReward.itemid] += owed;
        game.profile->SaveUserInventory();
    }
    ItemCounter::RefreshAll();
    switch (currentReward.type) {
        case RewardType::Level: {
            Bonus::MarkClaimed(currentReward.level);
            for (auto& root : Engine::current().roots())
                for (Bonus* chest : root->GetComponentsInChildren<Bonus>(true))
                    if (chest->reward.level == currentReward.level) chest->gameObject->SetActive(false);
            // The map is shown under two names; a chest claimed from it returns to it.
            if (std::string from = game.pages->GetPreviousPage();
                from == "LevelList" || from == "MainUI")
                game.pages->ShowPage("LevelList");
            else
                Level::LoadLevel(currentReward.level, true);
            break;
        }
        case RewardType::Daily:
        case RewardType::Free:
        case RewardType::Tournament:
            game.pages->ShowPage("LevelList");
            break;
    }
}

void BonusTab::ClaimDouble() {
    StartRoutine(Double());
}

Routine BonusTab::Double() {
    game.pages->SetPanelVisible("LoadingSimple", true, false);
    co_await AdsAssistantS::main->ShowRewardVideo(AdsAssistantS::Placement::Double_Reward);
    bool paid = AdsAssistantS::main->rewardStatus == AdsAssistantS::RewardStatus::REWARED;
    game.pages->SetPanelVisible("LoadingSimple", false, false);
    if (paid) Claim(2);
}

std::optional<MapReward> Bonus::ChestAt(int level) {
    if (level <= 0 || level % 10 != 0) return std::nullopt;
    if (level % 50 == 0) return MapReward{level, "hint", 3, RewardType::Level};
    return MapReward{level, "coins", 100, RewardType::Level};
}

namespace {
nlohmann::json ClaimedChests() {
    auto list = nlohmann::json::parse(TarselPrefs::GetString(Bonus::keyClaimedChests, "[]"), nullptr, false);
    return list.is_array() ? list : nlohmann::json::array();
}
}  // namespace

bool Bonus::IsClaimed(int level) {
    for (const auto& entry : ClaimedChests())
        if (entry.is_number_integer() && entry.get<int>() == level) return true;
    return false;
}

void Bonus::MarkClaimed(int level) {
    if (IsClaimed(level)) return;
    nlohmann::json list = ClaimedChests();
    list.push_back(level);
    TarselPrefs::SetString(keyClaimedChests, list.dump());
}

void Bonus::Awake() {
    if (auto* button = GetComponent<Button>()) button->AddListener([this] { OnClick(); });
}

void Bonus::OnClick() {
    BonusTab::SetReward(reward.itemid, reward.count, reward.type, reward.level);
    bool early = game.profile && game.profile->local_profile.current_level < reward.level;
    game.pages->ShowPage(early ? "NeedMoreClear" : "Reward");
}
