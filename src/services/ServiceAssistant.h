#pragma once

// Links, rating and the level map's start-up popups. The rating prompt and the popups come later;
// until then the map simply opens.
class ServiceAssistant {
public:
    enum class EventPopup { NONE = 0 };
    // Opens the level map and runs its start-up popups.
    static void LevelMapPopup(EventPopup popup);
    // True when the rating prompt was due and has opened its page.
    static bool ShowRateIt();
};
