/*
 * The banner row copies the loaded house ad's picture when it is enabled and passes taps on to
 * CrossAdsAssistant.
 */
#include "store/InnerAd.h"

#include "platform/engine/Engine.h"
#include "store/CrossAdsAssistant.h"

void InnerAd::OnEnable() {
    // Nothing here waits for the picture: one that loads later appears at the next enabling.
    if (!imgBanner || !CrossAdsAssistant::main || !CrossAdsAssistant::main->IsLoaded()) return;
    imgBanner->sprite = CrossAdsAssistant::main->CrossAdsImage();
    imgBanner->preserveAspect = true;
    imgBanner->color = Color::white();
    Engine::RequestRedraw();
}

void InnerAd::GotoPromotion() {
    if (CrossAdsAssistant::main) CrossAdsAssistant::main->ConnectInnerAd();
}
