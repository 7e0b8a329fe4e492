#pragma once
#include <string>

#include "app/Settings.h"

// Builds the game's scene: every main component, page, panel and template, in one place.
// With the default settings the game is offline.
void BuildScene(const Settings& settings = {});

// Opens a page by name as soon as no page animates (the --show-page option).
void ShowPageWhenIdle(const std::string& page);
