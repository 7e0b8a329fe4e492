#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "screens/CPanel.h"

// Owns the interface's panels and pages. A page is a set of panels shown together while all
// others hide; exactly one page is current. The history serves for "back" and for popups queued
// to be shown later.
class UIAssistant : public Component {
public:
    struct Page {
        std::string name;
        std::vector<CPanel*> panels;
        bool overScreens = false;  // a popup: it leaves the screens' panels as they are
        std::string soundtrack = "-";  // "-" keeps the music that plays
        bool setTimeScale = true;
        float timeScale = 1;
        // Its panels among the book's (panelSources), in order; those not built yet are built
        // at the page's first show and then stand in panels.
        std::vector<size_t> parts{};
    };
    // A panel of the page book. One not built yet has its builder, and a place holder that
    // keeps its place among the interface's children (so that, built, it and what its builder
    // puts beside it lie over and under what they would have, built at start).
    struct PanelSource {
        std::function<CPanel*()> build;
        GameObject* slot = nullptr;
        bool screen = false;  // a screen's panel: popups leave it as it is
        CPanel* panel = nullptr;
        std::string name{};  // its object's
    };
    static std::vector<std::function<void()>> onScreenResize;
    static std::vector<std::function<void(const std::string&)>> onShowPage;
    // A page shown names its soundtrack: the music should play it (the game's audio, wired in app/).
    Signal<const std::string&> soundtrackAsked;

    std::vector<GameObject*> UImodules;
    Vector2 screenSize;
    std::vector<std::string> history;
    std::vector<CPanel*> panels;
    std::vector<Page> pages;
    std::vector<PanelSource> panelSources;
    std::vector<CPanel*> screenPanels;  // the screens' panels built so far
    std::optional<std::string> CurrentPage;
    std::string previousPage;

    std::string CurrentPageLower() const;

    void ShowPage(const std::string& page_name) { ShowPage(page_name, false, true); }
    void ShowPage(const std::string& page_name, bool immediate, bool clean_stack);
    void ShowPage(const Page& page, bool immediate, bool clean_stack);
    void StackPage(const std::string& page_name, bool show);
    void StackPageImmediate(const std::string& page_name) { StackPage(page_name, true); }
    void ShowPreviousPage();
    bool IsExistStackPage() const { return !history.empty(); }
    std::string GetPreviousPage() const { return previousPage; }
    void SetPreviousePage(const std::string& page) { previousPage = page; }
    void SetPanelVisible(const std::string& panel_name, bool visible, bool immediate);
    bool GetPanelVisible(const std::string& panel_name) const;
    void FreezPanel(const std::string& panel_name, bool value);
    void SetPanelRefresh(const std::string& panel_name);
    bool AvailableBanner() const;
    const Page* GetDefaultPage() const;
    const Page* FindPage(const std::string& name) const;
    // The panel of that name, built now when no page has shown it yet.
    CPanel* FindPanel(const std::string& name);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ArraysConvertation();
    // The page with its panels, building them first when it has not been shown before.
    Page Built(const Page& page);
    CPanel* Build(PanelSource& source);
    CPanel* FindBuiltPanel(const std::string& name) const;
};
