/*
 * Moves a content rectangle behind a view in response to drags, the wheel, scrollbars and leftover
 * speed. CalculateOffset compares the two rectangles on the canvas and gives the correction that
 * brings the content back within its limits; dragging, the wheel and the frame update each decide
 * how much of it to apply. New positions are written through SetContentPosition, which holds
 * disabled axes still and updates the scrollbars. Update then glides or springs the content,
 * measures the drag speed and tells listeners once per frame about any move, whatever caused it.
 */
#include "platform/engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace {
// Turns an overshoot into the smaller distance shown, with the same sign. In a view of 1000, 100
// becomes about 52 and 1000 about 355; the result approaches the view's size but never reaches it.
float RubberDelta(float overStretching, float viewSize) {
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.f : 1.f);
}

// A critically damped spring step; the polynomial approximates the exponential decay. The speed is
// read and written back, so the caller must carry it from frame to frame.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // True when the step reached or passed the target from either side: going from 0 to 10, a
    // result of 10.2 becomes 10 and the speed is dropped, so the spring does not swing.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = 0;
    }
    return result;
}

float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
}  // namespace

Rect ScrollRect::ViewRect() const {
    const RectTransform* view = viewport ? viewport : GetComponent<RectTransform>();
    return view ? view->CanvasRect() : Rect{};
}

// The delta is tried on the content's present rectangle, so callers must pass it relative to where
// the content is now and ask before moving it. With a view from 0 to 1000, content from 50 to 1550
// gives -50, and content from -600 to 900 gives 100.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (!content || movementType == MovementType::Unrestricted) return offset;
    Rect view = ViewRect(), c = content->CanvasRect();
    float cmin[2] = {c.x + delta.x, c.y + delta.y}, csize[2] = {c.width, c.height};
    float vmin[2] = {view.x, view.y}, vsize[2] = {view.width, view.height};
    bool enabledAxis[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!enabledAxis[a]) continue;
        float lo = cmin[a], hi = cmin[a] + csize[a], vlo = vmin[a], vhi = vmin[a] + vsize[a];
        float o = 0;
        // Tested first because short content can have both ends inside the view, where the edge
        // tests would choose the wrong end to align.
        if (csize[a] < vsize[a])
            o = a == 0 ? vlo - lo : vhi - hi;  // short content rests at the left, or the top
        else if (lo > vlo)
            o = vlo - lo;
        else if (hi < vhi)
            o = vhi - hi;
        SetAxis(offset, a, o);
    }
    return offset;
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 result;
    if (!content) return result;
    Rect view = ViewRect(), c = content->CanvasRect();
    float extra[2] = {c.width - view.width, c.height - view.height};
    float shift[2] = {view.x - c.x, view.y - c.y};
    // Content at -250 with a height of 1500 in a view of 1000 at 0 has 500 to spare and gives 0.5.
    // Overstretched content gives values outside 0 to 1. Content that fits has no range, so it
    // reports only 0 or 1.
    for (int a = 0; a < 2; ++a)
        SetAxis(result, a,
                extra[a] > 0 ? shift[a] / extra[a]
                             : (Axis({view.x, view.y}, a) > Axis({c.x, c.y}, a) ? 1.f : 0.f));
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    if (!content) return;
    Rect view = ViewRect(), c = content->CanvasRect();
    Vector2 position = content->anchoredPosition;
    float extra[2] = {c.width - view.width, c.height - view.height};
    float lo[2] = {c.x, c.y}, vlo[2] = {view.x, view.y};
    bool enabledAxis[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!enabledAxis[a] || extra[a] <= 0) continue;
        // The inverse of normalizedPosition: 0.5 with 500 to spare and the view at 0 wants the
        // lower edge at -250. The value is not clamped, so one beyond 0 to 1 places the content
        // past its end.
        float wantedLo = vlo[a] - Axis(value, a) * extra[a];
        SetAxis(position, a, Axis(position, a) + wantedLo - lo[a]);
    }
    SetContentPosition(position);
}

void ScrollRect::BindScrollbar(Scrollbar* scrollbar, bool horizontalAxis) {
    (horizontalAxis ? horizontalScrollbar : verticalScrollbar) = scrollbar;
    // The handler captures this view, which must therefore live as long as the scrollbar can call
    // it.
    scrollbar->onValueChanged.push_back([this, horizontalAxis](float v) {
        Vector2 n = normalizedPosition();
        // Ends the loop between the two: moving the content sets the bar, and a callback with the
        // position already shown changes nothing.
        if (horizontalAxis ? Mathf::Approximately(n.x, v) : Mathf::Approximately(n.y, v)) return;
        SetNormalizedPosition(horizontalAxis ? Vector2{v, n.y} : Vector2{n.x, v});
    });
}

void ScrollRect::SyncScrollbars() {
    Vector2 n = normalizedPosition();
    if (horizontalScrollbar) horizontalScrollbar->SetValue(n.x);
    if (verticalScrollbar) verticalScrollbar->SetValue(n.y);
}

void ScrollRect::SetContentPosition(Vector2 position) {
    // Callers must have checked content. A disabled axis keeps its present value whatever was
    // asked.
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    content->anchoredPosition = position;
    SyncScrollbars();
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    if (!content) return;
    isDragging = true;
    velocity = {};
    pointerStart = e.position;
    contentStart = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!isDragging || !content) return;
    // Worked out from the start of the drag, not from the last event, so the rubber resistance
    // does not add up from event to event.
    Vector2 position = contentStart + (e.position - pointerStart);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position = position + offset;
    // The position now sits at the edge, and part of the overshoot is given back: 100 beyond it in
    // a view of 1000 ends about 52 beyond. Other movement types keep the full correction.
    if (movementType == MovementType::Elastic) {
        Rect view = ViewRect();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    // The velocity is kept, and Update carries the content on with it.
    isDragging = false;
}

void ScrollRect::OnScroll(const PointerEvent& e) {
    // During a drag the next event would overwrite the wheel's move, since it starts from
    // contentStart.
    if (!content || isDragging) return;
    velocity = {};
    // Turned away from the player, the wheel brings the content above (or to the left) into view.
    Vector2 delta = vertical ? Vector2{0, -e.delta.y} : Vector2{e.delta.y, 0};
    Vector2 position = content->anchoredPosition + delta;
    // Applied in full for Elastic too, so the wheel does not stretch the content.
    if (movementType != MovementType::Unrestricted) position = position + CalculateOffset(delta);
    SetContentPosition(position);
}

void ScrollRect::Update() {
    if (!content) return;
    // Unscaled time keeps scrolling alive while game time stands still; a zero step would divide
    // by zero in the speed measurement below.
    float dt = Time::unscaledDeltaTime;
    if (dt <= 0) return;
    Vector2 position = content->anchoredPosition;
    Vector2 offset = CalculateOffset({});
    if (!isDragging && (offset != Vector2{} || velocity != Vector2{})) {
        for (int a = 0; a < 2; ++a) {
            float v = Axis(velocity, a);
            float p = Axis(position, a);
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                // The glide's speed feeds the spring, so content that runs past its end slows down
                // and returns smoothly.
                p = SmoothDamp(p, p + Axis(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes the decay independent of the frame rate: at 0.135, a speed of
                // 1000 falls to 135 after one second and about 18 after two.
                v *= std::pow(decelerationRate, dt);
                // The decay alone would never reach zero; cutting it below 1 pixel per second lets
                // the movement end.
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
            SetAxis(velocity, a, v);
            SetAxis(position, a, p);
        }
        if (movementType == MovementType::Clamped)
            position = position + CalculateOffset(position - content->anchoredPosition);
        SetContentPosition(position);
    }
    if (isDragging && inertia) {
        // Blends in the newest speed to smooth uneven pointer events: at 60 frames a second each
        // frame counts for about a sixth, and from 0.1 seconds on it replaces the old value.
        Vector2 fresh = (content->anchoredPosition - previousPosition) / dt;
        velocity = velocity + (fresh - velocity) * std::min(1.f, dt * 10);
    }
    // Kept current in idle frames too, so the first speed of a new drag is not measured from an
    // old place.
    previousPosition = content->anchoredPosition;
    if (content->anchoredPosition != notifiedPosition) {
        Engine::RequestRedraw();  // and so the next frame, while the content glides
        // Stored before the handlers run, so a handler that moves the content causes another
        // notice in the next update instead of being missed.
        notifiedPosition = content->anchoredPosition;
        Vector2 n = normalizedPosition();
        for (auto& h : onValueChanged) h(n);
    }
}
