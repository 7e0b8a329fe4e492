/*
 * Lays out interface rectangles by deriving size and place from the parent on each call; nothing
 * is cached, so a change to a parent or to the screen size shows at the next call. rect() gives
 * the box in its own space with the pivot at the origin. LocalToCanvas carries a point from there
 * through scale, turn and anchors, parent by parent, up to the canvas. CanvasToLocal and
 * CanvasRect build on it.
 */
#include "platform/engine/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"

RectTransform& RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    // With the anchors on the parent's corners, sizeDelta is added to the parent's size: inset 10
    // in a width of 200 gives 180, and a pivot in the middle leaves 10 free on each side.
    sizeDelta = {-2 * inset, -2 * inset};
    return *this;
}

RectTransform& RectTransform::Anchor(Vector2 anchor, Vector2 position, Vector2 size) {
    // Both anchors on one point span no area, so sizeDelta alone is the full size.
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject->parent();
    // Looks one level up only: below a parent without a RectTransform this one counts as a root
    // and is laid out on the screen.
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

namespace {
struct Box {
    Vector2 min, size;
};

// The parent's rectangle in the parent's own space; the whole screen for a root.
Box ParentBox(const RectTransform& rt) {
    if (RectTransform* p = rt.parentRect()) {
        Rect r = p->rect();
        return {{r.x, r.y}, {r.width, r.height}};
    }
    return {{0, 0}, {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}};
}
}  // namespace

Rect RectTransform::rect() const {
    Box parent = ParentBox(*this);
    Vector2 anchorSize{(anchorMax.x - anchorMin.x) * parent.size.x,
                       (anchorMax.y - anchorMin.y) * parent.size.y};
    Vector2 size = anchorSize + sizeDelta;
    // Width 100 with pivot.x 0.25 runs from -25 to 75.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LocalToCanvas(Vector2 local) const {
    Box parent = ParentBox(*this);
    // Starts from parent.min because the parent's own space has its origin at its pivot: a parent
    // from -50 with width 100, an anchor at 0.5 and position 10 put the pivot at -50 + 50 + 10 =
    // 10.
    Vector2 anchorLow{parent.min.x + anchorMin.x * parent.size.x, parent.min.y + anchorMin.y * parent.size.y};
    Vector2 anchorSize{(anchorMax.x - anchorMin.x) * parent.size.x,
                       (anchorMax.y - anchorMin.y) * parent.size.y};
    // Where the pivot sits in the parent's space.
    Vector2 pivotAt{anchorLow.x + anchorSize.x * pivot.x + anchoredPosition.x,
                    anchorLow.y + anchorSize.y * pivot.y + anchoredPosition.y};
    const Transform& t = transform();
    // Scale comes before the turn, so uneven scaling follows the rectangle's own axes and not the
    // parent's.
    Vector3 v = Vector3{local.x * t.localScale.x, local.y * t.localScale.y};
    float angle = t.localEulerAngles.z;
    if (angle != 0) {
        float r = angle * Mathf::PI / 180.f, c = std::cos(r), s = std::sin(r);
        v = {v.x * c - v.y * s, v.x * s + v.y * c};
    }
    Vector2 inParent = pivotAt + v.xy();
    RectTransform* p = parentRect();
    // The point is now in the parent's own space, so the parent can apply its own scale, turn and
    // anchors in the same way.
    return p ? p->LocalToCanvas(inParent) : inParent;
}

Vector2 RectTransform::CanvasScale() const {
    Vector2 s{transform().localScale.x, transform().localScale.y};
    if (RectTransform* p = parentRect()) {
        Vector2 ps = p->CanvasScale();
        s = {s.x * ps.x, s.y * ps.y};
    }
    return s;
}

Vector2 RectTransform::CanvasToLocal(Vector2 canvas) const {
    Vector2 origin = LocalToCanvas({0, 0});
    Vector2 scale = CanvasScale();
    // A rectangle scaled to 0 has no inverse; such an axis yields 0 instead of a division by zero.
    auto safe = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {safe(canvas.x - origin.x, scale.x), safe(canvas.y - origin.y, scale.y)};
}

Rect RectTransform::CanvasRect() const {
    Rect r = rect();
    Vector2 a = LocalToCanvas({r.x, r.y});
    Vector2 b = LocalToCanvas({r.x + r.width, r.y + r.height});
    // A negative scale swaps the corners, so the minimum and the absolute differences keep the
    // size positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect RectTransform::CanvasRectTurned(float& degrees) const {
    degrees = transform().rotationZ();
    if (degrees == 0) return CanvasRect();
    Rect r = rect();
    Vector2 scale = CanvasScale();
    // The centre passes through every turn in the chain while the size takes the scales alone,
    // giving the upright box that is to be turned by degrees about its centre.
    Vector2 centre = LocalToCanvas({r.x + r.width / 2, r.y + r.height / 2});
    float w = r.width * std::abs(scale.x), h = r.height * std::abs(scale.y);
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}
