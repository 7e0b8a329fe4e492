#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Text.h"

// A choice among texts: shows the chosen one, and on a tap a list of all of them to pick from.
class Dropdown : public Component, public PointerHandler {
public:
    std::vector<std::string> options;
    Text* captionText = nullptr;
    SpritePtr listSprite;  // background of the open list and its rows
    float rowHeight = 110;
    int fontSize = 44;
    std::vector<std::function<void(int)>> onValueChanged;

    int value() const { return current; }
    void SetValue(int index);  // calls the handlers when it changes
    void SetValueWithoutNotify(int index);
    bool expanded() const { return list != nullptr; }
    void Show();
    void Hide();

    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnDisable() override { Hide(); }

private:
    void RefreshCaption();
    int current = 0;
    GameObject* list = nullptr;
};
