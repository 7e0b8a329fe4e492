#pragma once
#include "platform/engine/ScrollRect.h"

class NestedScrollManager;

// A vertical list inside a page of the main screen: mostly sideways drags go to the page strip.
class ScrollScript : public ScrollRect {
public:
    bool forParent = false;
    NestedScrollManager* NM = nullptr;
    ScrollRect* parentScrollRect = nullptr;

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

protected:
    void Start() override;
};
