#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

class Component;
class GameObject;
class TweenManager;

// The running game world: the scene's objects, the frame loop, routines and tweens. One engine is
// current at a time; a new one (each test makes its own) starts from nothing, and every static
// state of the game that registered with OnReset is cleared.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();
    // Registers a function that clears a piece of static state; run whenever an engine is made.
    static void OnReset(std::function<void()> reset);

    // One frame is Update (time, Start, Update, tweens, routines), drawing by the backend, then
    // EndFrame (end-of-frame routines, removal of destroyed objects).
    void Update(float realDelta);
    void EndFrame();
    void Step(float realDelta) {
        Update(realDelta);
        EndFrame();
    }

    // The application went to the background (true) or came back (false).
    void SetApplicationPause(bool paused);
    bool applicationPaused() const { return paused; }

    RoutineScheduler& routines() { return scheduler; }
    TweenManager& tweens() { return *tweenManager; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return rootObjects; }
    size_t componentCount() const { return live.size(); }

private:
    friend class GameObject;
    void Register(Component* component) { live.push_back(component); }
    void ScheduleDestroy(GameObject* object);
    void ScheduleDestroy(Component* component);
    void DestroyNow(GameObject* object);
    void RunDestroyCallbacks(GameObject* object);
    void Forget(Component* component);

    std::vector<std::unique_ptr<GameObject>> rootObjects;
    std::vector<Component*> live;  // every component, in creation order
    std::vector<GameObject*> doomedObjects;
    std::vector<Component*> doomedComponents;
    RoutineScheduler scheduler;
    std::unique_ptr<TweenManager> tweenManager;
    bool paused = false;
    bool tearingDown = false;
};
