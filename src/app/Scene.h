#pragma once

struct Settings;

// Builds the game's scene: every main component, page, panel and template, in one place.
void BuildScene(const Settings& settings);
