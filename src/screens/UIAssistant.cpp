#include "screens/UIAssistant.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

std::vector<std::function<void()>> UIAssistant::onScreenResize;
std::vector<std::function<void(const std::string&)>> UIAssistant::onShowPage;

namespace {
const bool registered = (Engine::OnReset([] {
                             UIAssistant::onScreenResize.clear();
                             UIAssistant::onShowPage.clear();
                         }),
                         true);

template <typename List>
bool Holds(const List& list, const CPanel* panel) {
    return std::find(list.begin(), list.end(), panel) != list.end();
}
}  // namespace

void UIAssistant::Awake() {
    screenSize = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

void UIAssistant::Start() {
    ArraysConvertation();
    if (const Page* page = GetDefaultPage()) ShowPage(*page, false, true);
}

void UIAssistant::ArraysConvertation() {
    panels = gameObject->GetComponentsInChildren<CPanel>(true);
    for (GameObject* module : UImodules)
        for (CPanel* p : module->GetComponentsInChildren<CPanel>(true)) panels.push_back(p);
}

void UIAssistant::Update() {
    Vector2 now{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    if (now == screenSize) return;
    screenSize = now;
    auto handlers = onScreenResize;
    for (auto& h : handlers) h();
}

std::string UIAssistant::CurrentPageLower() const {
    std::string s = CurrentPage.value_or("");
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const UIAssistant::Page* UIAssistant::FindPage(const std::string& name) const {
    for (auto& p : pages)
        if (p.name == name) return &p;
    return nullptr;
}

CPanel* UIAssistant::FindBuiltPanel(const std::string& name) const {
    for (CPanel* p : panels)
        if (p->gameObject->name == name) return p;
    return nullptr;
}

CPanel* UIAssistant::FindPanel(const std::string& name) {
    if (CPanel* built = FindBuiltPanel(name)) return built;
    for (PanelSource& source : panelSources)
        if (!source.panel && source.name == name) return Build(source);
    return nullptr;
}

void UIAssistant::ShowPage(const std::string& page_name, bool immediate, bool clean_stack) {
    if (const Page* page = FindPage(page_name)) ShowPage(*page, immediate, clean_stack);
}

CPanel* UIAssistant::Build(PanelSource& source) {
    if (source.panel) return source.panel;
    GameObject* root = source.slot ? source.slot->parent() : nullptr;
    const int before = root ? root->childCount() : 0;
    source.panel = std::exchange(source.build, nullptr)();
    if (source.slot) {
        // The panel and whatever else its builder put beside it (a cover over it) take the slot's place.
        const int at = source.slot->GetSiblingIndex();
        std::vector<GameObject*> made;
        for (int i = before; i < root->childCount(); ++i) made.push_back(root->GetChild(i));
        for (size_t i = 0; i < made.size(); ++i) made[i]->SetSiblingIndex(at + static_cast<int>(i));
        GameObject::Destroy(std::exchange(source.slot, nullptr));
    }
    if (source.screen) screenPanels.push_back(source.panel);
    // The panels in the interface's order, as if every one had been built at start.
    ArraysConvertation();
    return source.panel;
}

UIAssistant::Page UIAssistant::Built(const Page& page) {
    auto found = std::find_if(pages.begin(), pages.end(), [&page](const Page& p) { return p.name == page.name; });
    if (found == pages.end() || found->parts.empty()) return page;
    std::vector<CPanel*> parts;
    for (size_t index : found->parts) parts.push_back(Build(panelSources[index]));
    found->panels = std::move(parts);
    return *found;
}

void UIAssistant::ShowPage(const Page& page, bool immediate, bool clean_stack) {
    if (CPanel::uiAnimation > 0 || page.name == CurrentPage) return;
    Page shown = Built(page);  // a copy: a handler below may change the page list
    previousPage = CurrentPage.value_or("");
    CurrentPage = shown.name;
    if (clean_stack) history.clear();
    for (CPanel* panel : panels) {
        if (Holds(shown.panels, panel))
            panel->SetVisible(true, immediate);
        else if (!(shown.overScreens && Holds(screenPanels, panel)) && !panel->freez)
            panel->SetVisible(false, immediate);
    }
    if (shown.soundtrack != "-") soundtrackAsked.Emit(shown.soundtrack);
    if (shown.setTimeScale) Time::timeScale = shown.timeScale;
    auto handlers = onShowPage;
    for (auto& h : handlers) h(shown.name);
}

void UIAssistant::StackPage(const std::string& page_name, bool show) {
    auto holds = [this](const std::string& n) {
        return std::find(history.begin(), history.end(), n) != history.end();
    };
    std::string current = CurrentPage.value_or("");
    if (!holds(current)) history.push_back(current);
    if (!holds(page_name)) history.push_back(page_name);
    if (show) ShowPreviousPage();
}

void UIAssistant::ShowPreviousPage() {
    std::string name = previousPage;
    if (!history.empty()) {
        name = history.back();
        history.pop_back();
    }
    ShowPage(name, false, false);
}

void UIAssistant::SetPanelVisible(const std::string& panel_name, bool visible, bool immediate) {
    if (CPanel* p = visible ? FindPanel(panel_name) : FindBuiltPanel(panel_name)) p->SetVisible(visible, immediate);
}

bool UIAssistant::GetPanelVisible(const std::string& panel_name) const {
    CPanel* p = FindBuiltPanel(panel_name);  // one not built yet has never shown
    return p && p->gameObject->activeSelf();
}

void UIAssistant::FreezPanel(const std::string& panel_name, bool value) {
    if (CPanel* p = FindPanel(panel_name)) p->freez = value;
}

void UIAssistant::SetPanelRefresh(const std::string& panel_name) {
    if (CPanel* p = FindPanel(panel_name)) {
        p->gameObject->SetActive(false);
        p->gameObject->SetActive(true);
    }
}

bool UIAssistant::AvailableBanner() const {
    return CurrentPage == "LevelList" || CurrentPage == "TitleUI";
}

// The desktop counts as a phone: the game opens on its title.
const UIAssistant::Page* UIAssistant::GetDefaultPage() const {
    return FindPage("TitleUI");
}
