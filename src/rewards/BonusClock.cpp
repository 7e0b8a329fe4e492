#include "rewards/BonusClock.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Text.h"
#include "screens/LocalizationAssistant.h"

#include <cstdio>

namespace BonusClock {

bool IsDue(const DateTime& next) {
    return next < DateTime::Now();
}

int SecondsUntil(const DateTime& next) {
    double seconds = (next - DateTime::Now()).TotalSeconds();
    return seconds > 0 ? static_cast<int>(seconds) : 0;
}

std::string TimeLeft(const DateTime& next) {
    int left = SecondsUntil(next);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
    return text;
}

void ShowTimeLeft(Text* text, const DateTime& next, const std::string& phraseKey) {
    if (!text) return;
    std::string shown =
        phraseKey.empty() ? TimeLeft(next) : LocalizationAssistant::Phrase(phraseKey, {TimeLeft(next)});
    if (shown == text->text) return;
    text->text = std::move(shown);
    Engine::RequestRedraw();
}

}  // namespace BonusClock
