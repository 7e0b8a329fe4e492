#include "screens/PageBook.h"

#include "screens/Skin.h"
#include "screens/Ui.h"

PageBook::Panel PageBook::OnFirstShow(const std::string& name, Builder build) {
    GameObject* slot = GameObject::Create(name + " (not built)", root);
    slot->SetActive(false);
    sources.push_back({[build = std::move(build), root = root] { return build(root); }, slot, false, nullptr, name});
    return {sources.size() - 1};
}

PageBook::Panel PageBook::AtStart(CPanel* panel) {
    sources.push_back({nullptr, nullptr, false, panel, panel->gameObject->name});
    return {sources.size() - 1};
}

void PageBook::Screen(const std::string& name, std::vector<Panel> panels, std::string soundtrack) {
    UIAssistant::Page page{name, {}, false, std::move(soundtrack), true, 1};
    for (Panel panel : panels) {
        sources[panel.index].screen = true;
        page.parts.push_back(panel.index);
    }
    pages.push_back(std::move(page));
}

void PageBook::Screen(const std::string& name, Builder build, std::string soundtrack) {
    Screen(name, {OnFirstShow(name, std::move(build))}, std::move(soundtrack));
}

void PageBook::Popup(const std::string& name, Panel popup, float timeScale, std::string soundtrack) {
    pages.push_back({name, {}, true, std::move(soundtrack), true, timeScale, {popup.index}});
}

void PageBook::Popup(const std::string& name, Builder build, float timeScale, std::string soundtrack) {
    Popup(name, OnFirstShow(name, std::move(build)), timeScale, std::move(soundtrack));
}

void PageBook::Popup(const std::string& name, CPanel* built, float timeScale, std::string soundtrack) {
    Popup(name, AtStart(built), timeScale, std::move(soundtrack));
}

void PageBook::NoticePopup(const std::string& name, const Ui::Caption& title, const Ui::Caption& message) {
    Popup(name, [name, title, message](GameObject* root) {
        using namespace Skin::Palette;
        CPanel* panel = Ui::PopupPanel(root, name, {880, 760}, title);
        GameObject* window = Ui::WindowOf(panel);
        Ui::Label(window, "Message", message, Skin::bodySize, ink, {0.5f, 0.5f}, {0, 20}, {740, 260},
                  FontStyle::Regular);
        Ui::MakeButton(window, "Ok", Ui::Tr("ok"), {0.5f, 0}, {0, 130}, {420, 150}, Ui::Back(window));
        Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
        return panel;
    });
}

void PageBook::Finish(UIAssistant& ui) {
    for (UIAssistant::PanelSource& source : sources)
        if (source.screen && source.panel) ui.screenPanels.push_back(source.panel);
    // A page whose panels are all built at start names them at once.
    for (UIAssistant::Page& page : pages) {
        bool built = true;
        for (size_t index : page.parts) built = built && sources[index].panel;
        if (built)
            for (size_t index : page.parts) page.panels.push_back(sources[index].panel);
    }
    ui.panelSources = std::move(sources);
    ui.pages = std::move(pages);
}
