/*
 * Drives the frame loop over a flat list of components and owns the root objects, the routines and
 * the tweens. Update advances time, starts new components, updates the started ones, then steps
 * tweens and routines. EndFrame runs the late routines and carries out the destruction that
 * ScheduleDestroy only queued; until then a doomed object stays in memory, marked so that the
 * loops pass over its components. The redraw, attention and wake requests are static, so the
 * constructor sets them afresh.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"

bool Engine::redrawRequested = false;
uint64_t Engine::changeCount = 0;
bool Engine::attendedNow = true;
double Engine::wakeWithin = std::numeric_limits<double>::infinity();

namespace {
Engine* currentEngine = nullptr;

// A static inside a function is built on first use, so other files can register hooks from their
// own static initialisers, whatever order those run in.
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

Engine::Engine() : tweenManager(std::make_unique<TweenManager>()) {
    assert(!currentEngine && "only one engine at a time");
    currentEngine = this;
    redrawRequested = true;  // the first frame always draws
    attendedNow = true;
    wakeWithin = std::numeric_limits<double>::infinity();
    Time::Reset();
    // Runs after currentEngine is set, so a hook may call current().
    for (auto& reset : ResetHooks()) reset();
}

Engine::~Engine() {
    tearingDown = true;
    // Every component hears OnDisable and OnDestroy while the whole scene still exists.
    for (auto& root : rootObjects) RunDestroyCallbacks(root.get());
    // Tweens owned by an object ended in the callbacks above; this ends the rest before the
    // objects are freed.
    tweenManager->KillAll();
    rootObjects.clear();
    live.clear();
    currentEngine = nullptr;
}

Engine& Engine::current() {
    assert(currentEngine && "no engine");
    return *currentEngine;
}

bool Engine::exists() {
    return currentEngine != nullptr;
}

void Engine::OnReset(std::function<void()> reset) {
    ResetHooks().push_back(std::move(reset));
}

void Engine::WakeWithin(double seconds) {
    wakeWithin = std::min(wakeWithin, seconds);
}

double Engine::SecondsUntilNextFrame() const {
    // Queued destruction is carried out by EndFrame, so it needs a frame at once.
    if (tweenManager->NeedsFrames() || !doomedObjects.empty() || !doomedComponents.empty()) return 0;
    for (Component* c : live)
        if (c && !c->started && !c->pendingDestroy && c->isActiveAndEnabled()) return 0;
    // The nearer wait wins: WakeWithin(0.5) with a routine due in 2 seconds gives 0.5.
    return std::max(0.0, std::min(wakeWithin, scheduler.SecondsUntilDue()));
}

void Engine::Update(float realDelta) {
    Time::Advance(realDelta);
    // Cleared before any component runs, so a request made in this frame's Update holds until the
    // next frame and must be renewed there.
    wakeWithin = std::numeric_limits<double>::infinity();
    // Components made during this frame start and update from the next one.
    size_t count = live.size();
    // Walked by index because Start may create components, and growing the vector would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i) {
        Component* c = live[i];
        if (c && !c->started && !c->pendingDestroy && c->isActiveAndEnabled()) {
            c->started = true;
            c->Start();
            RequestRedraw();
        }
    }
    // A separate pass, so the Start calls of this frame are done before the first Update.
    for (size_t i = 0; i < count; ++i) {
        Component* c = live[i];
        if (c && c->started && !c->pendingDestroy && c->isActiveAndEnabled()) c->Update();
    }
    tweenManager->Step(Time::deltaTime, Time::unscaledDeltaTime);
    scheduler.Pass(RoutinePhase::Update);
}

void Engine::EndFrame() {
    // Comes before the removal, so these routines can still reach objects destroyed during the
    // frame.
    scheduler.Pass(RoutinePhase::EndOfFrame);
    // Destruction may destroy more (OnDestroy of one object destroying another): loop until calm.
    // What OnDestroy and OnDisable change comes after the frame's look at the routines' conditions.
    if (!doomedObjects.empty() || !doomedComponents.empty()) NoteChange();
    while (!doomedObjects.empty() || !doomedComponents.empty()) {
        // Objects go first: DestroyNow also drops their queued components, which would otherwise
        // be visited after being freed.
        if (!doomedObjects.empty()) {
            GameObject* object = doomedObjects.front();
            doomedObjects.erase(doomedObjects.begin());
            DestroyNow(object);
            continue;
        }
        Component* c = doomedComponents.front();
        doomedComponents.erase(doomedComponents.begin());
        if (c->enabledCalled) {
            c->enabledCalled = false;
            c->OnDisable();
        }
        scheduler.StopAllOf(c);
        if (c->awoken) c->OnDestroy();
        Forget(c);
        // Frees the component, so it must come after the callbacks, the routines and the live list
        // have finished with it.
        std::erase_if(c->gameObject->components, [c](auto& p) { return p.get() == c; });
    }
    std::erase(live, nullptr);
}

void Engine::SetApplicationPause(bool value) {
    paused = value;
    // Components created by a handler during this loop are not told, as the count is taken
    // beforehand.
    size_t count = live.size();
    for (size_t i = 0; i < count; ++i)
        if (live[i] && live[i]->awoken && !live[i]->pendingDestroy) live[i]->OnApplicationPause(value);
}

void Engine::ScheduleDestroy(GameObject* object) {
    // Keeps an object from being queued twice, which would have it destroyed again after it was
    // freed.
    if (object->pendingDestroy) return;
    object->pendingDestroy = true;
    RequestRedraw();
    doomedObjects.push_back(object);
    // Nothing under a doomed object updates or starts routines in what is left of the frame.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Child objects themselves stay unmarked, so one may still be queued on its own;
        // DestroyNow then drops it along with its ancestor.
        for (auto& c : o->components) c->pendingDestroy = true;
        for (auto& child : o->childObjects) stack.push_back(child.get());
    }
}

void Engine::ScheduleDestroy(Component* component) {
    if (component->pendingDestroy) return;
    component->pendingDestroy = true;
    RequestRedraw();
    doomedComponents.push_back(component);
}

void Engine::RunDestroyCallbacks(GameObject* object) {
    // Parents hear the callbacks before their children. The flags are cleared before the calls, so
    // a second pass over the same object repeats neither OnDisable nor OnDestroy.
    for (size_t i = 0; i < object->components.size(); ++i) {
        Component* c = object->components[i].get();
        c->pendingDestroy = true;
        if (c->enabledCalled) {
            c->enabledCalled = false;
            c->OnDisable();
        }
        scheduler.StopAllOf(c);
        if (c->awoken) {
            c->awoken = false;  // OnDestroy only once
            c->OnDestroy();
        }
    }
    tweenManager->KillOwnedBy(object);
    for (size_t i = 0; i < object->childObjects.size(); ++i)
        RunDestroyCallbacks(object->childObjects[i].get());
}

void Engine::DestroyNow(GameObject* object) {
    // An object may be destroyed together with an ancestor already removed this frame.
    RunDestroyCallbacks(object);
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components) Forget(c.get());
        for (auto& child : o->childObjects) stack.push_back(child.get());
    }
    // Doomed descendants go with this object; drop them from the list so they are not visited again.
    std::erase_if(doomedObjects, [object](GameObject* d) {
        // Follows parent links, so it has to run while the whole branch still exists. It also runs
        // after the callbacks, to catch what they queued under this object.
        for (GameObject* p = d; p; p = p->parentObject)
            if (p == object) return true;
        return false;
    });
    std::erase_if(doomedComponents, [object](Component* c) {
        for (GameObject* p = c->gameObject; p; p = p->parentObject)
            if (p == object) return true;
        return false;
    });
    EventSystem::Forget(object);
    auto& siblings = object->Siblings();
    // Erasing the owning pointer frees the object and its children, so this comes last.
    std::erase_if(siblings, [object](auto& p) { return p.get() == object; });
}

void Engine::Forget(Component* component) {
    auto it = std::find(live.begin(), live.end(), component);
    // Leaves a gap instead of erasing, so the positions of the other components do not shift.
    if (it != live.end()) *it = nullptr;  // compacted at the end of the frame
}
