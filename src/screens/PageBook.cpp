#include "screens/PageBook.h"

#include <algorithm>

#include "screens/Skin.h"
#include "screens/Ui.h"

void PageBook::Screen(const std::string& name, std::vector<CPanel*> panels, std::string soundtrack) {
    for (CPanel* panel : panels)
        if (std::find(screens.begin(), screens.end(), panel) == screens.end()) screens.push_back(panel);
    pages.push_back({name, std::move(panels), {}, std::move(soundtrack), true, 1});
}

void PageBook::Popup(const std::string& name, CPanel* popup, float timeScale, std::string soundtrack) {
    popups.push_back(pages.size());
    pages.push_back({name, {popup}, {}, std::move(soundtrack), true, timeScale});
}

void PageBook::LazyPopup(const std::string& name, std::function<CPanel*(GameObject* root)> build, float timeScale,
                         std::string soundtrack) {
    GameObject* slot = GameObject::Create(name + " (not built)", root);
    slot->SetActive(false);
    popups.push_back(pages.size());
    pages.push_back({name, {}, {}, std::move(soundtrack), true, timeScale,
                     [build = std::move(build), root = root] { return build(root); }, slot});
}

void PageBook::NoticePopup(const std::string& name, const Ui::Caption& title, const Ui::Caption& message) {
    using namespace Skin::Palette;
    CPanel* panel = Ui::PopupPanel(root, name, {880, 760}, title);
    GameObject* window = Ui::WindowOf(panel);
    Ui::Label(window, "Message", message, Skin::bodySize, ink, {0.5f, 0.5f}, {0, 20}, {740, 260},
              FontStyle::Regular);
    Ui::MakeButton(window, "Ok", Ui::Tr("ok"), {0.5f, 0}, {0, 130}, {420, 150}, Ui::Back(window));
    Ui::IconButton(window, "Close", Skin::IconClose(), {1, 1}, {-40, -40}, 110, Ui::Back(window));
    Popup(name, panel);
}

std::vector<UIAssistant::Page> PageBook::Finish() {
    for (size_t index : popups) pages[index].ignoring_panels = screens;
    return std::move(pages);
}
