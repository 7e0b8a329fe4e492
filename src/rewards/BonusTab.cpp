#include "rewards/BonusTab.h"

#include "board/Level.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "play_ui/CoinBubble.h"
#include "profile/ProfileAssistant.h"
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
    if (ProfileAssistant::main) ProfileAssistant::main->local_profile[currentReward.itemid] += amount;
    ItemCounter::RefreshAll();
    switch (currentReward.type) {
        case RewardType::Level: {
            for (auto& root : Engine::current().roots()) {
                bool removed = false;
                for (Bonus* chest : root->GetComponentsInChildren<Bonus>(true)) {
                    if (chest->reward.level == currentReward.level) {
                        GameObject::Destroy(chest->gameObject);
                        removed = true;
                        break;
                    }
                }
                if (removed) break;
            }
            if (UIAssistant::main->GetPreviousPage() == "LevelList")
                UIAssistant::main->ShowPage("LevelList");
            else
                Level::LoadLevel(currentReward.level, true);
            break;
        }
        case RewardType::Daily:
        case RewardType::Free:
        case RewardType::Tournament: UIAssistant::main->ShowPage("LevelList"); break;
    }
}

void BonusTab::ClaimDouble() { StartRoutine(Double()); }

Routine BonusTab::Double() {
    UIAssistant::main->SetPanelVisible("LoadingSimple", true, false);
    co_await AdsAssistantS::main->ShowRewardVideo(AdsAssistantS::Placement::Double_Reward);
    bool paid = AdsAssistantS::main->rewardStatus == AdsAssistantS::RewardStatus::REWARED;
    UIAssistant::main->SetPanelVisible("LoadingSimple", false, false);
    if (paid) Claim(2);
}

void Bonus::Awake() {
    if (auto* button = GetComponent<Button>()) button->AddListener([this] { OnClick(); });
}

void Bonus::OnClick() {
    BonusTab::SetReward(reward.itemid, reward.count, reward.type, reward.level);
    bool early = ProfileAssistant::main && ProfileAssistant::main->local_profile.current_level < reward.level;
    UIAssistant::main->ShowPage(early ? "NeedMoreClear" : "Reward");
}
