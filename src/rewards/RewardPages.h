#pragma once

class PageBook;

// The reward popup (the pending reward, claimed once or, after a video, twice) and the week's
// calendar.
void AddRewardPages(PageBook& book);
