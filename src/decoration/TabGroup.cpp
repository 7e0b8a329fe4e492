#include "decoration/TabGroup.h"

#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "screens/ButtonSound.h"
#include "screens/Ui.h"

void TabGroup::SelectTab(TabType _tabType) {
    current = _tabType;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (static_cast<int>(i) == static_cast<int>(_tabType))
            TurnOn(tabs[i]);
        else
            TurnOff(tabs[i]);
    }
    Engine::RequestRedraw();
}

void TabGroup::TurnOn(const Tab& tab) {
    if (tab.targetTabArea) tab.targetTabArea->SetActive(true);
    if (tab.imgButton) tab.imgButton->color = colorButtonSelected;
    if (tab.txtText) tab.txtText->color = colorTextSelected;
}

void TabGroup::TurnOff(const Tab& tab) {
    if (tab.targetTabArea) tab.targetTabArea->SetActive(false);
    if (tab.imgButton) tab.imgButton->color = colorButtonUnselected;
    if (tab.txtText) tab.txtText->color = colorTextUnselected;
}

TabGroup* TabGroup::Build(GameObject* parent, float top, const std::array<TabSpec, 3>& specs) {
    using namespace Skin::Palette;
    constexpr float rowHeight = 110, tabWidth = 300, gap = 16;
    GameObject* row = Ui::Node("Tabs", parent, {0.5f, 1}, {0, -top - rowHeight / 2},
                               {3 * tabWidth + 2 * gap + 24, rowHeight + 24});
    Ui::AddImage(row, Skin::Rounded(), Color{0.16f, 0.12f, 0.3f, 0.22f});
    auto* group = row->AddComponent<TabGroup>();
    group->colorButtonSelected = gold;
    group->colorButtonUnselected = Color{1, 1, 1, 0.55f};
    group->colorTextSelected = ink;
    group->colorTextUnselected = inkSoft;
    for (size_t i = 0; i < specs.size(); ++i) {
        const float x = (static_cast<float>(i) - 1) * (tabWidth + gap);
        GameObject* button =
            Ui::Node("Tab" + std::to_string(i), row, {0.5f, 0.5f}, {x, 0}, {tabWidth, rowHeight});
        Image* face = Ui::AddImage(button, Skin::ButtonFace());
        Text* label = Ui::Label(button, "Label", Ui::Tr(specs[i].label), Skin::smallSize + 4, ink,
                                {0.5f, 0.5f}, {0, 4}, {tabWidth - 30, rowHeight - 20});
        auto* tap = button->AddComponent<Button>();
        button->AddComponent<ButtonSound>();
        const auto type = static_cast<TabType>(i);
        tap->AddListener([group, type] { group->SelectTab(type); });
        GameObject* area = Ui::Node(std::string("Area") + std::to_string(i), parent);
        auto& rect = Ui::Rect(area);
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.pivot = {0.5f, 0};
        rect.sizeDelta = {0, -(top + rowHeight + 24)};
        rect.anchoredPosition = {0, 0};
        specs[i].fill(area);
        group->tabs[i] = {button, area, face, label};
    }
    group->SelectTheme();
    return group;
}
