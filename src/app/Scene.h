#pragma once
#include <string>

// Builds the game's scene: every main component, page, panel and template, in one place.
void BuildScene();

// Opens a page by name as soon as no page animates (the --show-page option).
void ShowPageWhenIdle(const std::string& page);
