#pragma once

class GameObject;

// Fills the home page of the main screen: the level list, the coin counter and the play button.
// page is the strip's home page object; it becomes the list's scroll view.
void BuildHomePage(GameObject* page);
