/*
 * Pointer events drive both the click handlers and the pressed look: a press saves the scale and
 * shrinks the object, and releasing or disabling it puts the saved scale back.
 */
#include "platform/engine/Button.h"

#include "platform/engine/Canvas.h"

void Button::SetInteractable(bool value) {
    interactable = value;
    if (auto* group = GetComponent<CanvasGroup>()) group->alpha = value ? 1.f : 0.5f;
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    auto handlers = onClick;  // a handler may change the list
    for (auto& h : handlers) h();
}

void Button::OnPointerDown(const PointerEvent&) {
    // A second press while held must not save the already shrunken scale as the one to restore.
    if (!interactable || pressed) return;
    pressed = true;
    restScale = transform().localScale;
    transform().localScale = restScale * pressedScale;
}

void Button::OnPointerUp(const PointerEvent&) {
    Release();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::OnDisable() {
    Release();
}

void Button::Release() {
    if (!pressed) return;
    pressed = false;
    transform().localScale = restScale;
}
