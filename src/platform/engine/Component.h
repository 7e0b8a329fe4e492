#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

// Behaviour attached to an object. The engine calls, in order: Awake when the object is first
// active, OnEnable, Start before the first Update, Update once per frame, OnDisable, OnDestroy at
// the end of the frame in which it was destroyed. OnApplicationPause when the app goes to the
// background (true) and comes back (false).
// A component that changes what is shown from its Update (rather than from a tween, a clip or a
// routine) raises Engine::RequestRedraw there, or the window may not draw the change.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject = nullptr;
    Transform& transform() const { return gameObject->transform; }

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return isEnabled && gameObject->activeInHierarchy(); }

    // Starts a routine owned by this component; it runs to its first wait before this returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <typename T>
    T* GetComponent() const {
        return gameObject->GetComponent<T>();
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

private:
    friend class Engine;
    friend class GameObject;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable delivered and OnDisable not yet
    bool pendingDestroy = false;
};
