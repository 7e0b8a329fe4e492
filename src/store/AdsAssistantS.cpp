#include "store/AdsAssistantS.h"

#include "platform/engine/Engine.h"

AdsAssistantS* AdsAssistantS::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { AdsAssistantS::main = nullptr; }), true);
}

Routine AdsAssistantS::ShowRewardVideo(Placement placement) {
    current_placement_rewarded = placement;
    rewardStatus = RewardStatus::STARTED;
    co_await WaitRealtime(videoSeconds);
    rewardStatus = RewardStatus::REWARED;
}

void AdsAssistantS::ShowInterstitial(Placement, bool) {}
