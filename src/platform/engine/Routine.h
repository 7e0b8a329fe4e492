#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Component;
struct RoutineState;

// A cooperative routine: a C++20 coroutine that the engine resumes once per frame, or when what it
// waits for is done. Write it as a function returning Routine that co_awaits the waits below.
// A routine belongs to the component that started it and never outlives it; capture nothing by
// reference that the component does not own.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;  // set when the routine is started
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // co_await on a routine runs it on the waiting routine's owner, to its end.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

// What a suspended routine waits for; evaluated by the engine once per frame.
enum class RoutinePhase { Update, EndOfFrame };
// The clock of a timed wait, so that a resting engine knows when to wake. A look again on game
// time is a timed wait that wakes a resting engine only once something changed after it began.
enum class WaitClock { None, Game, Real, LookAgain };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::function<bool()> ready;  // resume when true; empty resumes at the next pass
    RoutinePhase phase = RoutinePhase::Update;
    WaitClock clock = WaitClock::None;  // a timed wait ends when this clock reaches deadline
    double deadline = 0;
    int suspendedFrame = -1;
    // Engine::changes() when the condition was last found false (a look again: when it began).
    uint64_t lookedAt = ~uint64_t{0};
    bool running = false;
    bool finished = false;
    bool stopped = false;
    std::shared_ptr<RoutineState> child;  // a routine this one awaits directly
    std::weak_ptr<RoutineState> waiter;   // the routine awaiting this one directly
    bool done() const { return finished || stopped; }
};

// A started routine, to wait on or ask about. Copyable; an empty handle counts as done.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
    bool done() const { return !state || state->done(); }
    bool operator==(const RoutineHandle& o) const { return state == o.state; }

    bool await_ready() const { return done(); }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const {}

private:
    friend class RoutineScheduler;
    std::shared_ptr<RoutineState> state;
};

// The waits a routine can co_await.
struct WaitAwaiter {
    std::function<std::function<bool()>()> makeCondition;  // built at the moment of suspension
    RoutinePhase phase = RoutinePhase::Update;
    WaitClock clock = WaitClock::None;  // a timed wait of `seconds` on this clock instead
    float seconds = 0;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter WaitSeconds(float seconds);   // game time
WaitAwaiter WaitRealtime(float seconds);  // real time, unaffected by the time scale
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter WaitWhile(std::function<bool()> condition);
// A routine that looks at the scene every so often (game time) and finds nothing new while nothing
// changed: its next look comes on time while the game runs, and a resting game does not wake for it.
WaitAwaiter LookAgainAfter(float seconds);

struct Routine::ChildAwaiter {
    Routine routine;
    std::shared_ptr<RoutineState> child;
    bool await_ready() const { return false; }
    bool await_suspend(Routine::Handle parent);
    void await_resume() const {}
};

// Runs the routines of every component: start, resume, stop. Owned by the engine.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    // Starts the routine on owner and runs it to its first wait.
    std::shared_ptr<RoutineState> Start(Routine routine, Component* owner);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void Stop(const RoutineHandle& handle) { Stop(handle.state); }
    void StopAllOf(const Component* owner);
    // One pass over the routines waiting in the given phase; those suspended this frame in the
    // update phase wait for the next frame.
    void Pass(RoutinePhase phase);
    size_t running() const;
    // Real seconds until some routine may go on: 0 when one waits for the next frame or on a
    // condition not looked at since the last change, the nearest timed wait, infinity when none
    // waits. A condition on what changes without a frame (another thread, the clock) needs a wake
    // of its own: a timed wait, or Engine::WakeWithin from the service that changes it.
    double SecondsUntilDue() const;

private:
    void Resume(std::shared_ptr<RoutineState> state);
    void DestroyFrame(RoutineState& state);
    std::vector<std::shared_ptr<RoutineState>> states;
};
