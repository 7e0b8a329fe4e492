#include "store/AdsAssistantS.h"

#include "platform/engine/Engine.h"

AdsAssistantS* AdsAssistantS::main = nullptr;
std::vector<std::function<void(bool)>> AdsAssistantS::onVideoAvailabilityChanged;

namespace {
const bool registered = (Engine::OnReset([] {
                             AdsAssistantS::main = nullptr;
                             AdsAssistantS::onVideoAvailabilityChanged.clear();
                         }),
                         true);
}

Routine AdsAssistantS::ShowRewardVideo(Placement placement) {
    current_placement_rewarded = placement;
    rewardStatus = RewardStatus::STARTED;
    co_await WaitRealtime(videoSeconds);
    rewardStatus = videoOutcome;
}

void AdsAssistantS::SetVideoAvailable(bool available) {
    if (available == videoAvailable) return;
    videoAvailable = available;
    for (auto& listener : std::vector(onVideoAvailabilityChanged)) listener(available);
}

void AdsAssistantS::ShowInterstitial(Placement, bool) {}
