#include "screens/ScreenWide.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"
#include "screens/UIAssistant.h"

void ScreenWide::Awake() {
    UIAssistant::onScreenResize.push_back([this, alive = alive] {
        if (*alive) Fit();
    });
}

void ScreenWide::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    rt->sizeDelta.x = std::max(0.f, static_cast<float>(Screen::width) - Canvas::referenceWidth);
    Engine::RequestRedraw();
}
