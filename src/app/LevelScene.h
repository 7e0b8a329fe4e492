#pragma once

struct GameContext;

// Builds what a level is played on: the tile theme, the board's camera fitted to its screen
// rectangle, the board folder, the tray of seven places under it, the tile template "SlotEmpty0"
// and the board's main components. After BuildScene it joins that scene (its camera, settings and
// templates); on its own it makes what it needs, which is how the headless level run uses it.
void BuildLevelScene(GameContext& game);
// Starts drawing the board's pictures (the tile's face, the tray) on a worker thread, for the next
// BuildLevelScene to take: a window opens meanwhile.
void DrawLevelArtAhead();
