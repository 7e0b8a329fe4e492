#pragma once

// The back key (Escape): the title and the map ask before closing, a level pauses (never during a
// tutorial step, never back to the pages before it), the pause and settings pages close, a
// popup goes back to where it was opened from. Always handled.
bool OnBackKey();
