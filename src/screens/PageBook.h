#pragma once
#include <functional>
#include <string>
#include <vector>

#include "screens/UIAssistant.h"
#include "screens/Ui.h"
#include "utils/GameContext.h"

// Collects the pages while the interface is built. Each subsystem adds its own screens and popups;
// a popup opens over whichever screen is current and leaves the screens as they are.
//
// A page's panels are built at its first show: the book keeps their builders, and a place holder
// for each among root's children, so that a panel built later lies where the book's order puts it.
// A panel something looks up before its page shows is built at start instead (AtStart), with the
// reason beside it.
class PageBook {
public:
    PageBook(GameObject* root, const GameContext& game) : root(root), game(game) {}

    GameObject* const root;
    const GameContext& game;  // handed to the builders and the components they make

    // Makes a panel under the root it is given.
    using Builder = std::function<CPanel*(GameObject* root)>;
    // A panel of the book, to be named by one page or more.
    struct Panel {
        size_t index;
    };
    // A panel built when the first page that names it shows; name is its place holder's.
    Panel OnFirstShow(const std::string& name, Builder build);
    // A panel built already.
    Panel AtStart(CPanel* panel);

    void Screen(const std::string& name, std::vector<Panel> panels, std::string soundtrack = "-");
    void Screen(const std::string& name, Builder build, std::string soundtrack = "-");
    // timeScale is the game's time scale while the popup shows (0 pauses the level).
    void Popup(const std::string& name, Panel popup, float timeScale = 1, std::string soundtrack = "-");
    void Popup(const std::string& name, Builder build, float timeScale = 1, std::string soundtrack = "-");
    void Popup(const std::string& name, CPanel* built, float timeScale = 1, std::string soundtrack = "-");
    // A short notice: its title, one line and an OK that goes back.
    void NoticePopup(const std::string& name, const Ui::Caption& title, const Ui::Caption& message);

    // Hands the pages and their panels to the interface.
    void Finish(UIAssistant& ui);

private:
    std::vector<UIAssistant::PanelSource> sources;
    std::vector<UIAssistant::Page> pages;
};
