/*
 * Builds a list of rows from the option texts and turns a tap on a row into a new index and
 * caption. A click on the control toggles the list, and a row's button calls SetValue, then Hide.
 * The list object is made on opening and given up on closing, so its pointer doubles as the open
 * flag.
 */
#include "platform/engine/Dropdown.h"

#include <algorithm>

void Dropdown::SetValueWithoutNotify(int index) {
    // Without options the clamp would get an upper bound of -1, below its lower one, which
    // std::clamp does not allow.
    if (options.empty()) return;
    current = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    RefreshCaption();
}

void Dropdown::SetValue(int index) {
    int before = current;
    SetValueWithoutNotify(index);
    // Compared after clamping: with three options and 2 chosen, asking for 7 gives 2 again and
    // calls no handler.
    if (current != before)
        for (auto& h : onValueChanged) h(current);
}

void Dropdown::RefreshCaption() {
    if (captionText && current < static_cast<int>(options.size()))
        captionText->text = options[static_cast<size_t>(current)];
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (expanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (list || options.empty()) return;
    list = GameObject::Create("Dropdown List", gameObject);
    auto* rt = list->AddComponent<RectTransform>();
    float height = rowHeight * static_cast<float>(options.size());
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, height};
    auto* back = list->AddComponent<Image>();
    back->sprite = listSprite;
    back->type = Image::Type::Sliced;
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* row = GameObject::Create("Item " + options[i], list);
        auto* r = row->AddComponent<RectTransform>();
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        r->pivot = {0.5f, 1};
        r->sizeDelta = {0, rowHeight};
        // Rows hang down from the list's top edge: at 110 a row, row 2 sits at -220.
        r->anchoredPosition = {0, -rowHeight * static_cast<float>(i)};
        auto* shade = row->AddComponent<Image>();
        shade->color = i == static_cast<size_t>(current) ? Color{0, 0, 0, 0.12f} : Color::clear();
        GameObject* label = GameObject::Create("Label", row);
        label->AddComponent<RectTransform>()->Stretch(16);
        auto* t = label->AddComponent<Text>();
        t->text = options[i];
        t->fontSize = fontSize;
        t->color = captionText ? captionText->color : Color::black();
        int index = static_cast<int>(i);
        row->AddComponent<Button>()->AddListener([this, index] {
            SetValue(index);
            Hide();
        });
    }
}

void Dropdown::Hide() {
    if (!list) return;
    GameObject::Destroy(list);
    // Clearing the pointer lets the next Show build a fresh list.
    list = nullptr;
}
