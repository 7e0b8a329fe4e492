#pragma once

class GameObject;
class PageBook;

// The decoration's popups.
void AddDecorationPages(PageBook& book);
// The room page of the main screen's strip.
void FillDecorationStripPage(GameObject* page);
