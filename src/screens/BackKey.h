#pragma once

// The back key (Escape): the title and the map ask before closing, play opens the settings, a
// popup goes back to where it was opened from. Always handled.
bool OnBackKey();
