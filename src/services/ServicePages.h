#pragma once
#include <functional>
#include <string>

class PageBook;

// The pages of the services: the popup "Reminder", where a reminder the desktop could not show
// appears in the game, and the popup "Consent", the first-run question on analytics, asked once
// where a person plays and nothing has been answered. Both open once settled() holds (the
// start-up has shown its first page) and nothing animates; a reminder waits, besides, until the
// player is on the main screen, never over a level in play. A yes calls agreeTerms.
void AddServicePages(PageBook& book, std::function<bool()> settled, std::function<void()> agreeTerms);

// Shows a reminder in the game's popup, after any already waiting.
void ShowReminderInGame(const std::string& title, const std::string& body);

// The reminders' texts by phrase key (noti_daily, noti_daily_title …), in English.
std::string NotificationPhrase(const std::string& key);
