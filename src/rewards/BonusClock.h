#pragma once
#include <functional>
#include <string>

#include "platform/engine/DateTime.h"

// The clocks of the timed bonuses: every date comes from the injectable wall clock, and the
// reminders of the bonuses go out through one hook.
namespace BonusClock {

// The bonus whose next date this is can be taken now.
bool IsDue(const DateTime& next);
// The time left until next as "HH:MM:SS", the hours 0 to 23 (whole days are not shown);
// "00:00:00" once none is left.
std::string TimeLeft(const DateTime& next);
// Whole seconds from now until next (0 when it has passed).
int SecondsUntil(const DateTime& next);

enum class Reminder { noti_daily, noti_hourly };
// Where the device's local notifications take the reminders; until the game has them nothing is
// sent. The start-up wires it.
extern std::function<void(Reminder, int seconds)> sendReminder;
// Asks for a reminder in seconds; none for a delay of 0 or less.
void Remind(Reminder kind, int seconds);

}  // namespace BonusClock
