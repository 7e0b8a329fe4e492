#include "screens/Terms.h"

#include "profile/ProfileAssistant.h"
#include "services/Consent.h"
#include "store/AdsAssistantS.h"

void Terms::AgreeTerms() {
    Consent::Record(true);
    if (ProfileAssistant::main) ProfileAssistant::main->local_profile.AgreeTerms();
    if (AdsAssistantS::main) AdsAssistantS::main->SetHasUserConsent(18);
}
