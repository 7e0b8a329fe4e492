#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"

// Three tabs over three areas of one page: the chosen tab's area shows and its button and label
// take the selected colours; the others are hidden and take the unselected ones. Each time the
// group is shown it opens on the first tab.
class TabGroup : public Component {
public:
    enum class TabType { Icon = 0, BG = 1, Decoration = 2 };
    struct Tab {
        GameObject* bntTab = nullptr;
        GameObject* targetTabArea = nullptr;
        Image* imgButton = nullptr;
        Text* txtText = nullptr;
    };

    std::array<Tab, 3> tabs;  // by TabType
    Color colorButtonSelected = Color::white();
    Color colorButtonUnselected = Color::white();
    Color colorTextSelected = Color::white();
    Color colorTextUnselected = Color::white();

    void SelectTab(TabType _tabType);
    void SelectTheme() { SelectTab(TabType::Icon); }
    void SelectBG() { SelectTab(TabType::BG); }
    void SelectDecoration() { SelectTab(TabType::Decoration); }
    void TurnOn(const Tab& tab);
    void TurnOff(const Tab& tab);
    TabType selected() const { return current; }

    // One tab as it is built: its label's phrase key and what fills its area.
    struct TabSpec {
        std::string label;
        std::function<void(GameObject* area)> fill;
    };
    // A row of three tabs across parent at height top (from its top edge), each over an area that
    // fills the rest of parent below the row.
    static TabGroup* Build(GameObject* parent, float top, const std::array<TabSpec, 3>& specs);

protected:
    void OnEnable() override { SelectTheme(); }

private:
    TabType current = TabType::Icon;
};
