#pragma once
#include <string>

// Links, rating and the level map's start-up popups. The rating prompt and the popups come later;
// until then the map simply opens.
class ServiceAssistant {
public:
    enum class EventPopup { NONE = 0 };
    // The store page of this game (a setting); empty where there is none.
    static std::string storePageUrl;

    // Opens the level map and runs its start-up popups.
    static void LevelMapPopup(EventPopup popup);
    // True when the rating prompt was due and has opened its page.
    static bool ShowRateIt();
    // The player accepts the update: the store page opens (when there is one) and the "Update"
    // page closes.
    static void DownloadUpdate();
};
