#include "play_ui/LevelDisplay.h"

#include "board/SessionAssistant.h"

void LevelNumberLabel::Refresh() {
    int level = SessionAssistant::main ? SessionAssistant::main->GetLevel() : 0;
    if (!text || level == shown) return;
    shown = level;
    text->text = "Level " + std::to_string(level);
}

void WinStars::OnEnable() {
    int k = SessionAssistant::main ? SessionAssistant::main->stars : 0;
    for (size_t i = 0; i < stars.size(); ++i) stars[i]->SetActive(static_cast<int>(i) < k);
}

void LoseOffers::OnEnable() {
    SessionAssistant* session = SessionAssistant::main;
    bool videoOffered = session && !session->extraVideoDone;
    if (video) video->SetActive(videoOffered);
    if (coins) coins->SetActive(!videoOffered);
    if (price && session) price->text = std::to_string(session->RevivePrice());
}
