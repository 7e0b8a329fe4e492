#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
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

    // Drawing on change. Whatever changes what is visible raises RequestRedraw: tweens, clips,
    // routines, input and changes of the scene raise it themselves, and a component that moves
    // things in its Update raises it there. Cheap; any number of calls a frame.
    static void RequestRedraw() {
        redrawRequested = true;
        NoteChange();
    }
    // Something changed that a routine waiting on a condition may look at. A resting engine looks
    // at a condition again only after such a change: what was false stays false until something
    // happens. Every redraw request counts as one; so does a frame's removal of objects.
    static void NoteChange() { ++changeCount; }
    static uint64_t changes() { return changeCount; }
    // Taken by the window once per frame: true when something asked for a redraw since the last
    // take. Headless runs never take it.
    static bool TakeRedrawRequest() { return std::exchange(redrawRequested, false); }
    static bool redrawPending() { return redrawRequested; }
    // Endless motion (a tween that loops for ever, an idle animation) is there for a player who
    // looks. The window says when nobody does (its focus is elsewhere, or nothing was touched for a
    // while): endless motion then holds still where it is and asks for no frames, and goes on with
    // the next input. Headless runs are always attended.
    static void SetAttended(bool value) { attendedNow = value; }
    static bool attended() { return attendedNow; }
    // Asks for a frame within the given real seconds even if nothing else wants one (a service
    // polled from Update while work is in flight). Cleared by every frame.
    static void WakeWithin(double seconds);
    // Real seconds from now until the engine next needs a frame when no input arrives: 0 while
    // something moves (tweens, routines waiting a frame, components still to start), the nearest
    // timed wait otherwise, infinity when only input can change anything.
    double SecondsUntilNextFrame() const;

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
    static bool redrawRequested;
    static uint64_t changeCount;
    static bool attendedNow;
    static double wakeWithin;
};
