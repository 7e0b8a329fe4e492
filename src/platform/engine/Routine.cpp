/*
 * Drives coroutines cooperatively: starting one runs it at once to its first wait, and each pass
 * resumes those whose condition holds. On suspension an awaiter writes the condition, clock and
 * phase into the RoutineState, which Pass acts on and SecondsUntilDue reads to tell how long the
 * engine may rest. The scheduler owns the coroutine frames through these states. A frame is
 * destroyed as soon as its routine has ended and is not executing, while the state stays listed
 * until the end of a pass.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The old frame would leak if it were not destroyed first; the exchange empties the
        // source, so only one Routine ever destroys a frame.
        if (handle) handle.destroy();
        handle = std::exchange(o.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this), nullptr};
}

bool Routine::ChildAwaiter::await_suspend(Routine::Handle parent) {
    RoutineState& parentState = *parent.promise().state;
    // The child runs here, inside the parent's suspension, while the parent still counts as
    // running. A child that stops its parent therefore only marks it, and the frame holding this
    // awaiter survives the call.
    child = Engine::current().routines().Start(std::move(routine), parentState.owner);
    if (child->done()) return false;  // finished before its first wait: carry on at once
    // The strong link down lets Stop reach the child; the link back up is weak, so the two states
    // do not keep each other alive.
    parentState.child = child;
    child->waiter = parentState.weak_from_this();
    auto c = child;
    // A child that finishes normally resumes its waiter directly from Resume. This condition
    // covers a child that was stopped: the parent then goes on in a later Update pass.
    parentState.ready = [c] { return c->done(); };
    parentState.clock = WaitClock::None;
    parentState.lookedAt = ~uint64_t{0};
    parentState.phase = RoutinePhase::Update;
    parentState.suspendedFrame = Time::frameCount;
    return true;
}

void RoutineHandle::await_suspend(Routine::Handle waiting) const {
    RoutineState& s = *waiting.promise().state;
    auto target = state;
    // No child link is made, so stopping the waiting routine leaves the target running.
    s.ready = [target] { return target->done(); };
    s.clock = WaitClock::None;
    s.lookedAt = ~uint64_t{0};
    s.phase = RoutinePhase::Update;
    s.suspendedFrame = Time::frameCount;
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.clock = clock;
    // The largest value stands for "not looked at yet", so an untimed condition is checked at
    // least once before the engine rests.
    s.lookedAt = ~uint64_t{0};
    if (clock == WaitClock::Game || clock == WaitClock::LookAgain) {
        // At time 10, a wait of 0.5 ends at 10.5. The deadline is kept twice: in the condition for
        // Pass, and in the state for SecondsUntilDue.
        double end = s.deadline = Time::time + seconds;
        s.ready = [end] { return Time::time >= end; };
        if (clock == WaitClock::LookAgain) s.lookedAt = Engine::changes();
    } else if (clock == WaitClock::Real) {
        double end = s.deadline = Time::realtimeSinceStartup + seconds;
        s.ready = [end] { return Time::realtimeSinceStartup >= end; };
    } else {
        // Without a factory the condition stays empty, which Pass takes as ready; NextFrame and
        // EndOfFrame rely on this.
        s.ready = makeCondition ? makeCondition() : std::function<bool()>{};
    }
    s.phase = phase;
    s.suspendedFrame = Time::frameCount;
}

WaitAwaiter NextFrame() {
    return {};
}

WaitAwaiter EndOfFrame() {
    return {nullptr, RoutinePhase::EndOfFrame};
}

WaitAwaiter WaitSeconds(float seconds) {
    return {nullptr, RoutinePhase::Update, WaitClock::Game, seconds};
}

WaitAwaiter WaitRealtime(float seconds) {
    return {nullptr, RoutinePhase::Update, WaitClock::Real, seconds};
}

WaitAwaiter LookAgainAfter(float seconds) {
    return {nullptr, RoutinePhase::Update, WaitClock::LookAgain, seconds};
}

WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {[condition]() { return condition; }};
}

WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {[condition]() -> std::function<bool()> { return [condition] { return !condition(); }; }};
}

RoutineScheduler::~RoutineScheduler() {
    // RoutineState does not destroy its frame itself, and handles elsewhere may keep the state
    // alive longer than the scheduler.
    for (auto& s : states) DestroyFrame(*s);
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Routine routine, Component* owner) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = owner;
    if (!state->handle) {
        state->finished = true;
        return state;
    }
    state->handle.promise().state = state.get();
    // Listed before it first runs, so a StopAllOf called from the routine's own body finds it.
    states.push_back(state);
    Resume(state);
    return state;
}

void RoutineScheduler::DestroyFrame(RoutineState& state) {
    if (state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
}

// Taken by value so the state outlives its own run. If A awaits B and B awaits C, the end of C
// resumes B, and the end of B resumes A, in one loop without recursion.
void RoutineScheduler::Resume(std::shared_ptr<RoutineState> state) {
    Engine::RequestRedraw();  // a routine that goes on may change anything
    while (state) {
        state->running = true;
        state->handle.resume();
        state->running = false;
        if (state->stopped) {
            DestroyFrame(*state);
            return;
        }
        if (!state->handle.done()) return;
        state->finished = true;
        DestroyFrame(*state);
        // The routine that awaited this one goes on in the same frame, as if it were one routine.
        auto waiter = state->waiter.lock();
        // A waiter that is gone, ended, executing or no longer awaiting this very routine must not
        // be resumed.
        if (!waiter || waiter->done() || waiter->running || waiter->child != state) return;
        waiter->child.reset();
        state = std::move(waiter);
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done()) return;
    // Marked before any frame is destroyed, so a destructor in the frame that calls Stop again
    // returns at once.
    state->stopped = true;
    if (state->child) Stop(state->child);
    // A routine that stops itself is destroyed once it has suspended.
    if (!state->running) DestroyFrame(*state);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    // Copy: stopping may not start routines, but be safe against growth.
    auto snapshot = states;
    for (auto& s : snapshot)
        if (s->owner == owner) Stop(s);
}

void RoutineScheduler::Pass(RoutinePhase phase) {
    size_t count = states.size();  // routines started during the pass wait for the next one
    for (size_t i = 0; i < count; ++i) {
        // Resuming may start routines and reallocate the vector, hence the index and the copied
        // pointer.
        auto s = states[i];
        if (s->done() || s->running || s->phase != phase) continue;
        if (s->child && !s->child->done()) continue;
        s->child.reset();
        // Only Update waits need a newer frame; an EndOfFrame wait begun during this frame's
        // update ends in the same frame.
        if (phase == RoutinePhase::Update && s->suspendedFrame >= Time::frameCount) continue;
        if (s->ready && !s->ready()) {
            // Remembers the change count of this failed look, so SecondsUntilDue can let the
            // engine rest until something changes.
            if (s->clock == WaitClock::None) s->lookedAt = Engine::changes();
            continue;
        }
        if (s->done()) continue;  // the condition itself may have stopped it
        Resume(s);
    }
    // Erasing waits until the loop is over, which keeps its indices valid.
    std::erase_if(states, [](const auto& s) { return s->done() && !s->running; });
}

size_t RoutineScheduler::running() const {
    return static_cast<size_t>(
        std::count_if(states.begin(), states.end(), [](auto& s) { return !s->done(); }));
}

double RoutineScheduler::SecondsUntilDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (auto& s : states) {
        if (s->done() || s->running) continue;
        if (s->child && !s->child->done()) continue;  // the child's own wait decides
        // Such a routine goes on at the very next pass of its phase, so no rest is possible.
        if (s->phase == RoutinePhase::EndOfFrame || !s->ready) return 0;
        switch (s->clock) {
            case WaitClock::Real:
                soonest = std::min(soonest, s->deadline - Time::realtimeSinceStartup);
                break;
            case WaitClock::LookAgain:
                if (s->lookedAt == Engine::changes()) break;  // it would find what it found
                [[fallthrough]];
            // Game seconds become real ones: 2 left at a time scale of 0.5 make 4.
            case WaitClock::Game:
                // Stopped game time wakes nobody; a later change of the scale comes with a frame.
                if (Time::timeScale > 0)
                    soonest = std::min(soonest, (s->deadline - Time::time) / Time::timeScale);
                break;
            case WaitClock::None:
                if (s->lookedAt != Engine::changes()) return 0;  // something changed since the last look
                break;
        }
    }
    // A deadline already passed gives a negative difference, reported as due now.
    return std::max(0.0, soonest);
}
