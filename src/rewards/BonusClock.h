#pragma once
#include <string>

#include "platform/engine/DateTime.h"

class ProfileAssistant;
class Text;

// The clocks of the timed bonuses; every date comes from the injectable wall clock.
namespace BonusClock {

// The bonus whose next date this is can be taken now.
bool IsDue(const DateTime& next);
// A next date set while the clock was ahead would hold its bonus back for as long once the clock
// is right again. Brings the player profile's next dates back to what their own schedules give
// from now where they lie further ahead (the calendar and the daily box: the next 09:00; the wheel
// and the hourly gift: their hours), and saves the profile when one moved. The bonuses
// call it before they ask whether they are due.
void KeepNextDatesInReach(ProfileAssistant* player);
// The time left until next as "HH:MM:SS" with the hours in total, as the countdown words show it
// (a wait of a day and more shows "32:29:59"); "00:00:00" once none is left.
std::string TimeLeft(const DateTime& next);
// Whole seconds from now until next (0 when it has passed).
int SecondsUntil(const DateTime& next);
// Shows the time left until next on text, alone or inside the phrase of the player's language
// (its "{0}"), asking for a redraw when it changed. Its caller's Update asks for a frame a second
// (Engine::WakeWithin), as the window rests otherwise.
void ShowTimeLeft(Text* text, const DateTime& next, const std::string& phraseKey = "");
// Sets the reminder of the daily box and the wheel for when both are ready again: it names both,
// so it never comes while one of them still counts down.
void RemindOfBoxAndWheel(ProfileAssistant* player);

}  // namespace BonusClock
