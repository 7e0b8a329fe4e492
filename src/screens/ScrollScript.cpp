#include "screens/ScrollScript.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "screens/NestedScrollManager.h"

void ScrollScript::Start() {
    NM = NestedScrollManager::main;
    parentScrollRect = NM ? NM->GetComponent<ScrollRect>() : nullptr;
}

void ScrollScript::OnBeginDrag(const PointerEvent& e) {
    Vector2 first = e.position - e.pressPosition;
    forParent = std::fabs(first.x) > std::fabs(first.y);
    if (forParent && NM) {
        NM->OnBeginDrag(e);
        if (parentScrollRect) parentScrollRect->OnBeginDrag(e);
    } else {
        forParent = false;
        ScrollRect::OnBeginDrag(e);
    }
}

void ScrollScript::OnDrag(const PointerEvent& e) {
    if (forParent && NM) {
        NM->OnDrag(e);
        if (parentScrollRect) parentScrollRect->OnDrag(e);
    } else {
        ScrollRect::OnDrag(e);
    }
}

void ScrollScript::OnEndDrag(const PointerEvent& e) {
    if (forParent && NM) {
        NM->OnEndDrag(e);
        if (parentScrollRect) parentScrollRect->OnEndDrag(e);
    } else {
        ScrollRect::OnEndDrag(e);
    }
}
