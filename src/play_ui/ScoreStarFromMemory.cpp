#include "play_ui/ScoreStarFromMemory.h"

#include "profile/ProfileAssistant.h"

int ScoreStarFromMemory::HowManyStars() const {
    return game.profile ? game.profile->local_profile.GetStars(level) : 0;
}

void ScoreStarFromMemory::Refresh() {
    int k = HowManyStars();
    for (size_t i = 0; i < Stars.size(); ++i) Stars[i]->SetActive(static_cast<int>(i) < k);
}
