#pragma once

// Builds what a level is played on: the tile theme, the board's camera fitted to its screen
// rectangle, the board folder, the tray of seven places under it, the tile template "SlotEmpty0"
// and the board's main components. Call after BuildScene (it adds to ContentAssistant::main).
void BuildLevelScene();
