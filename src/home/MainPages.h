#pragma once
#include <functional>
#include <string>
#include <vector>

class GameObject;
class PageBook;

// One page of the main screen's strip and its tab: the subsystem whose page it is fills it.
struct StripPageSpec {
    std::string name;  // the page object's name
    std::string tab;   // the phrase key of the tab's label
    std::string icon;  // the tab's emoji
    std::function<void(GameObject* page)> fill;
    std::function<void(GameObject* tab)> decorateTab = {};  // a badge on the tab, if any
    // Filled when the strip first brings it into view rather than with the main screen.
    bool fillWhenSeen = false;
};

// The title, the main screen with its strip of pages (in the order given, the tab bar below), the
// question before quitting and the busy overlay "LoadingSimple". wire joins the main screen, once
// built, to the parts it shows.
void AddMainPages(PageBook& book, const std::vector<StripPageSpec>& stripPages,
                  std::function<void(GameObject* mainScreen)> wire);
