#pragma once
#include <string>

class PageBook;

// Tells the player about the saved game: a save that was recovered at start (from the previous
// generation, or a fresh profile because nothing opened) and saves that stop reaching the device
// during play. Each shows the popup "SaveNotice" once the start-up has settled.

// Before the scene is built: the store's recovery notice, shown once the first page is up.
void AnnounceSaveRecovery(std::string notice);

// The popup "SaveNotice" and the component that fills and shows it; built with the pages.
void AddSaveNotices(PageBook& book);
