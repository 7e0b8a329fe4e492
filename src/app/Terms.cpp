#include "app/Terms.h"

#include "profile/ProfileAssistant.h"
#include "services/Consent.h"
#include "store/AdsAssistantS.h"
#include "utils/GameContext.h"

void Terms::AgreeTerms(const GameContext& game) {
    Consent::Record(true);
    if (game.profile) game.profile->local_profile.AgreeTerms();
    if (game.ads) game.ads->SetHasUserConsent(18);
}
