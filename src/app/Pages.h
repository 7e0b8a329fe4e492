#pragma once
#include <string>
#include <vector>

class UIAssistant;
class GameObject;
struct GameContext;

// Builds every page and panel of the interface under the UIAssistant's object, one function per
// page, and registers the pages by their names. The builders are handed the scene's context.
void BuildPages(UIAssistant& ui, const GameContext& game);
// The pages of the main screen's strip, left to right, by their names ("Themes").
std::vector<std::string> StripPageNames();
