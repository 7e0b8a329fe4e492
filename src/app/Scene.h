#pragma once

// Builds the game's scene: every main component, page, panel and template, in one place.
void BuildScene();
