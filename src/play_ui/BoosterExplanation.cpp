#include "play_ui/BoosterExplanation.h"

#include <algorithm>

#include "play_ui/TutorialPageTab.h"
#include "profile/ProfileAssistant.h"
#include "screens/ItemCounter.h"
#include "screens/UIAssistant.h"
#include "services/TrackingAssistant.h"
#include "utils/ItemCatalogue.h"

namespace BoosterExplanation {

const Item* Due(const UserProfile& profile) {
    const std::vector<std::string>& explained = profile.explained_boosters;
    for (const Item* booster : ItemCatalogue::Current().StartBoosters())
        if (booster->unlockLevel <= profile.current_level &&
            std::find(explained.begin(), explained.end(), booster->key) == explained.end())
            return booster;
    return nullptr;
}

bool ShowDue(const GameContext& game) {
    if (!game.profile || !game.pages || !game.pages->FindPanel("Tutorial_Outer")) return false;
    UserProfile& profile = game.profile->local_profile;
    const Item* booster = Due(profile);
    if (!booster) return false;
    // Recorded as it shows (the popup's page change saves it): it never shows again.
    profile.explained_boosters.push_back(booster->key);
    profile[booster->key] += 1;
    ItemCounter::RefreshAll();
    TrackingAssistant::EventItemEarned(booster->key, 1, "booster_unlock", booster->key);
    TutorialPageOuterTab::currentTutorial = booster->key;
    game.pages->SetPanelVisible("Tutorial_Outer", true, false);
    return true;
}

}  // namespace BoosterExplanation
