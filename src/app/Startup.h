#pragma once
#include <filesystem>

#include "app/Settings.h"

class GameObject;
class PageBook;
struct GameContext;

// The start-up of the game: analytics, the synchronisation with the server and the profile's
// start, wired to the level content and the pages. Built last, once the pages exist, so that the
// first thing the start-up shows is there to be shown.
void BuildStartup(GameObject* root, const Settings& settings, GameContext& game);

// Where a crash leaves its report, for the crash reporter and the next start's analytics.
std::filesystem::path CrashReportFile();

// The start-up has opened the game's first page (level 1 or the level map), or does not run.
bool StartupSettled(const GameContext& game);

// The loading page with its bar following the start-up, and the "Update" popup for when the server
// asks for a newer version of the game.
void AddStartupPages(PageBook& book);
