#include "screens/ScreenOrientationMask.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "screens/UIAssistant.h"

void ScreenOrientationMask::Awake() {
    UIAssistant::onScreenResize.push_back([this, alive = alive] {
        if (*alive) UpdateContent();
    });
}

void ScreenOrientationMask::UpdateContent() {
    const bool landscape = Screen::width > Screen::height;
    const bool shown = landscape == (screenOrientation == ScreenOrientation::Landscape);
    for (int i = 0; i < gameObject->childCount(); ++i) gameObject->GetChild(i)->SetActive(shown);
    Engine::RequestRedraw();
}
