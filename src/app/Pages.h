#pragma once

class UIAssistant;
class GameObject;

// Builds every page and panel of the interface under the UIAssistant's object, one function per
// page, and registers the pages by their names.
void BuildPages(UIAssistant& ui);
