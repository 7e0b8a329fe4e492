#pragma once

class PageBook;

// The pages of a level in play: the field's controls (also under the tutorials), the last moves,
// the win, the loss, the pause and the in-game settings.
void AddPlayPages(PageBook& book);
