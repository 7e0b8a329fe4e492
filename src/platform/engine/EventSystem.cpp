/*
 * Turns pointer, wheel, back key and character input into calls on PointerHandler components and
 * registered functions. A press picks its target by hit test, interface before world, and the
 * moves and release that follow go to that target wherever the pointer is by then. Static fields
 * carry the gesture from PointerDown through PointerMove to PointerUp: the pressed object becomes
 * the dragged one once the pointer has gone far enough, and the release then ends the drag instead
 * of clicking.
 */
#include "platform/engine/EventSystem.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"

Vector2 EventSystem::pointerPosition;
bool EventSystem::pointerPressed = false;
float EventSystem::dragThreshold = 20;
GameObject* EventSystem::pressed = nullptr;
GameObject* EventSystem::dragging = nullptr;
Vector2 EventSystem::pressPosition;
Vector2 EventSystem::lastDelta;
std::vector<std::function<bool()>> EventSystem::backHandlers;
std::vector<std::function<bool(char32_t)>> EventSystem::typingHandlers;

namespace {
// The comma expression registers the hook while statics are initialised and yields true for the
// constant.
const bool registered = (Engine::OnReset([] { EventSystem::Reset(); }), true);

struct Hit {
    GameObject* object = nullptr;
    int order = 0;
    float z = 0;
};

void CollectWorldHits(GameObject* o, Vector3 point, Hit& best) {
    // Returning here leaves out the children too, whereas the layer test below leaves out just the
    // object itself.
    if (!o->activeSelf() || o->destroyPending()) return;
    if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->enabled())
        return;  // hit with the interface
    if (o->layer != "Ignore Raycast") {
        auto* collider = o->GetComponent<BoxCollider2D>();
        if (collider && collider->enabled() && collider->Contains(point)) {
            auto* renderer = o->GetComponent<SpriteRenderer>();
            int order = renderer ? renderer->sortingOrder : 0;
            float z = o->transform.position().z;
            // Higher sorting order wins, then smaller z: order 5 at z 3 beats order 2 at z 0. On a
            // full tie the object visited later wins, so a child beats its parent.
            if (!best.object || order > best.order || (order == best.order && z <= best.z))
                best = {o, order, z};
        }
    }
    for (auto& child : o->children()) CollectWorldHits(child.get(), point, best);
}
}  // namespace

// Climbs to the nearest object with a fitting handler and returns all fitting ones on it. A click
// on a caption without a handler thus reaches the Dropdown above it, and a drag passes over
// handlers that do not take drags.
std::vector<PointerHandler*> FindHandlers(GameObject* object, bool forDrag) {
    std::vector<PointerHandler*> found;
    for (GameObject* o = object; o && found.empty(); o = o->parent())
        for (auto& c : o->allComponents())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get());
                h && c->isActiveAndEnabled() && (!forDrag || h->HandlesDrag()))
                found.push_back(h);
    return found;
}

namespace {
template <typename Call>
void Send(GameObject* object, bool forDrag, Call call) {
    // The handlers are gathered before the first call, and a null object gives none, so a press on
    // nothing needs no check.
    for (PointerHandler* h : FindHandlers(object, forDrag)) call(h);
}
}  // namespace

void EventSystem::Reset() {
    pointerPosition = {};
    pointerPressed = false;
    pressed = dragging = nullptr;
    backHandlers.clear();
    typingHandlers.clear();
}

// DestroyNow calls this before freeing an object; walking up from the held pointers also catches a
// pressed or dragged descendant.
void EventSystem::Forget(const GameObject* object) {
    auto under = [object](const GameObject* o) {
        for (; o; o = o->parent())
            if (o == object) return true;
        return false;
    };
    if (under(pressed)) pressed = nullptr;
    if (under(dragging)) dragging = nullptr;
}

GameObject* EventSystem::InterfaceHit(Vector2 screen) {
    return RaycastInterface(screen);
}

GameObject* EventSystem::WorldHit(Vector2 screen) {
    if (!Camera::main) return nullptr;
    Vector3 point = Camera::main->ScreenToWorldPoint(screen);
    Hit best;
    for (auto& root : Engine::current().roots())
        if (!WorldView::IsViewed(root.get())) CollectWorldHits(root.get(), point, best);
    return best.object;
}

GameObject* EventSystem::Raycast(Vector2 screen) {
    if (GameObject* ui = InterfaceHit(screen)) return ui;
    return WorldHit(screen);
}

void EventSystem::PointerDown(Vector2 screen) {
    Engine::RequestRedraw();
    pointerPosition = pressPosition = screen;
    lastDelta = {};
    pointerPressed = true;
    dragging = nullptr;
    pressed = Raycast(screen);
    PointerEvent e{screen, screen, {}, pressed};
    Send(pressed, false, [&](PointerHandler* h) { h->OnPointerDown(e); });
}

void EventSystem::PointerMove(Vector2 screen) {
    // Must be built before pointerPosition is overwritten, since the delta is measured from the
    // old position.
    PointerEvent e{screen, pressPosition, screen - pointerPosition, pressed};
    lastDelta = e.delta;
    pointerPosition = screen;
    if (!pointerPressed) return;  // a pointer that only hovers changes nothing
    Engine::RequestRedraw();
    // Measured in a straight line from the press: at a threshold of 20, a move by (12, 16) just
    // starts a drag. The same event then also goes out as the first OnDrag.
    if (!dragging && (screen - pressPosition).magnitude() >= dragThreshold && pressed) {
        dragging = pressed;
        Send(dragging, true, [&](PointerHandler* h) { h->OnBeginDrag(e); });
        // A press that turned into a drag no longer holds its button down.
        Send(pressed, false, [&](PointerHandler* h) {
            if (!h->HandlesDrag()) h->OnPointerUp(e);
        });
    }
    if (dragging) Send(dragging, true, [&](PointerHandler* h) { h->OnDrag(e); });
}

void EventSystem::PointerUp(Vector2 screen) {
    Engine::RequestRedraw();
    // A release at a new place is first played as a move, so it can still start a drag and sets
    // lastDelta.
    if (screen != pointerPosition) PointerMove(screen);
    // The release carries the last movement, so a flick can be told from a slow drag.
    PointerEvent e{screen, pressPosition, lastDelta, pressed};
    pointerPressed = false;
    GameObject* target = pressed;
    GameObject* dragged = dragging;
    // Cleared before the handlers run, so they find the gesture already over; the copies above
    // still say whom to tell.
    pressed = dragging = nullptr;
    if (dragged) {
        Send(dragged, true, [&](PointerHandler* h) { h->OnEndDrag(e); });
        return;
    }
    Send(target, false, [&](PointerHandler* h) { h->OnPointerUp(e); });
    // A click lands only where the press began.
    if (target && Raycast(screen) == target)
        Send(target, false, [&](PointerHandler* h) { h->OnPointerClick(e); });
}

void EventSystem::Scroll(Vector2 screen, float steps) {
    // Looks for handlers that take drags, so the wheel over a plain button goes on to an ancestor
    // that does.
    PointerEvent e{screen, screen, {0, steps * scrollStep}, nullptr};
    Send(Raycast(screen), true, [&](PointerHandler* h) { h->OnScroll(e); });
}

void EventSystem::BackKey() {
    Engine::RequestRedraw();
    // The newest handler is asked first, and the first to return true uses up the key, hiding it
    // from older ones.
    for (auto it = backHandlers.rbegin(); it != backHandlers.rend(); ++it)
        if ((*it)()) return;
}

void EventSystem::AddBackHandler(std::function<bool()> handler) {
    backHandlers.push_back(std::move(handler));
}

void EventSystem::Type(char32_t character) {
    Engine::RequestRedraw();
    // Same order as the back key: a handler returning false passes the character on to the one
    // added before it.
    for (auto it = typingHandlers.rbegin(); it != typingHandlers.rend(); ++it)
        if ((*it)(character)) return;
}

void EventSystem::AddTypingHandler(std::function<bool(char32_t)> handler) {
    typingHandlers.push_back(std::move(handler));
}
