/*
 * Switches a component on or off and runs routines in its name. The enabledCalled flag is changed
 * before the callback runs, so OnEnable and OnDisable stay paired even if a callback toggles the
 * component again.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    Engine::RequestRedraw();
    // On an inactive object only the flag changes, with no callback.
    if (!gameObject->activeInHierarchy() || pendingDestroy) return;
    if (value && !enabledCalled) {
        enabledCalled = true;
        OnEnable();
    } else if (!value && enabledCalled) {
        enabledCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Like the engines we follow, an inactive object cannot start routines.
    if (!gameObject->activeInHierarchy() || pendingDestroy) return {};
    return RoutineHandle(Engine::current().routines().Start(std::move(routine), this));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    Engine::current().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::current().routines().StopAllOf(this);
}
