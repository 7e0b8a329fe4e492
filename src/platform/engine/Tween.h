#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/Easing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

class GameObject;
class Transform;

enum class LoopType { Restart, Yoyo, Incremental };

// A change of some value over time. Created by the functions below, stepped by the engine once
// per frame on game time (or real time with SetRealtime), and killed with its owner object.
// Time left over past the end of a loop carries into the next one, so loops stay exact.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    explicit Tween(float duration) : duration(duration) {}
    virtual ~Tween() = default;

    Tween& SetEase(Ease value) {
        ease = value;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    // loops: how often it plays; -1 plays forever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart) {
        loops = count;
        loopType = type;
        return *this;
    }
    Tween& SetRealtime(bool value = true) {
        realtime = value;
        return *this;
    }
    // The tween dies with this object.
    Tween& SetOwner(GameObject* object) {
        owner = object;
        return *this;
    }
    Tween& OnStart(std::function<void()> fn) {
        onStart = std::move(fn);
        return *this;
    }
    Tween& OnUpdate(std::function<void()> fn) {
        onUpdate = std::move(fn);
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete = std::move(fn);
        return *this;
    }

    // Stops the tween where it is, or first jumps to its end (calling OnComplete) when complete.
    void Kill(bool complete = false);
    bool IsActive() const { return active; }
    bool IsComplete() const { return completed; }
    float Duration() const { return duration; }
    // Delay plus every loop; infinity for endless loops.
    float FullDuration() const;
    bool Endless() const { return std::isinf(FullDuration()); }
    float Elapsed() const { return position; }
    bool IsRealtime() const { return realtime; }
    GameObject* Owner() const { return owner; }
    // co_await tween->WaitForCompletion(): resumes once the tween has completed or been killed.
    WaitAwaiter WaitForCompletion();

    // Moves the tween to a time of its own (delay included) and applies the value there.
    void GotoTime(float time);
    void Advance(float delta) { GotoTime(position + delta); }
    bool inSequence = false;

protected:
    // First step after the delay: take the start value.
    virtual void Begin() {}
    // eased: 0 … 1 along the current loop; loop: how many loops have passed.
    virtual void Apply(float eased, int loop) = 0;
    LoopType loopTypeValue() const { return loopType; }
    float duration;

private:
    Ease ease = Ease::OutQuad;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realtime = false;
    GameObject* owner = nullptr;
    std::function<void()> onStart, onUpdate, onComplete;
    float position = 0;
    bool begun = false;
    bool active = true;
    bool completed = false;
};

using TweenPtr = std::shared_ptr<Tween>;

// A tween of any value that can be added and scaled (float, Vector3, Color).
template <typename T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration)
        : Tween(duration), getter(std::move(get)), setter(std::move(set)), endValue(end) {}
    void From(T value) {
        startValue = value;
        fixedStart = true;
    }

protected:
    void Begin() override {
        if (!fixedStart) startValue = getter();
    }
    void Apply(float eased, int loop) override {
        float step = eased + (loopTypeValue() == LoopType::Incremental ? static_cast<float>(loop) : 0.f);
        setter(startValue + (endValue - startValue) * step);
    }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T startValue{};
    T endValue;
    bool fixedStart = false;
};

// Tweens played one after another (Append), together (Join) or at set times (Insert).
class Sequence : public Tween {
public:
    Sequence() : Tween(0) { SetEase(Ease::Linear); }
    static std::shared_ptr<Sequence> Create(GameObject* owner = nullptr);

    Sequence& Append(const TweenPtr& tween);
    Sequence& Join(const TweenPtr& tween);  // starts with the last appended or joined tween
    Sequence& Insert(float at, const TweenPtr& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

protected:
    void Apply(float eased, int loop) override;

private:
    struct Entry {
        float at;
        TweenPtr tween;
    };
    struct Callback {
        float at;
        std::function<void()> fn;
        bool fired = false;
    };
    void Add(float at, const TweenPtr& tween);
    std::vector<Entry> entries;
    std::vector<Callback> callbacks;
    float lastStart = 0;
    int lastLoop = 0;
};

// Shakes a Vector3 value around its start with decreasing strength, then puts it back.
class ShakeTween : public Tween {
public:
    ShakeTween(std::function<Vector3()> get, std::function<void(Vector3)> set, float duration,
               Vector3 strength, int vibrato);

protected:
    void Begin() override;
    void Apply(float eased, int loop) override;

private:
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    Vector3 strength;
    int vibrato;
    Vector3 origin;
    int lastShake = -1;
    Vector3 offset;
    unsigned seed = 12345;
};

// Steps every tween of the engine.
class TweenManager {
public:
    void Add(const TweenPtr& tween) { tweens.push_back(tween); }
    void Step(float gameDelta, float realDelta);
    void KillOwnedBy(const GameObject* owner);
    void KillAll();
    size_t active() const;
    // Some tween needs the coming frame: any that ends, and endless ones whose object is shown
    // (an endless breathing on a hidden page moves nothing anyone sees).
    bool NeedsFrames() const;

private:
    std::vector<TweenPtr> tweens;
};

namespace Tweens {
// Registers a tween with the engine; the helpers below all go through it.
template <typename T>
std::shared_ptr<T> Play(std::shared_ptr<T> tween) {
    TweenManager& manager = Engine::current().tweens();
    manager.Add(tween);
    return tween;
}

template <typename T>
std::shared_ptr<ValueTween<T>> To(std::function<T()> get, std::function<void(T)> set, T end, float duration,
                                  GameObject* owner = nullptr) {
    auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
    t->SetOwner(owner);
    return Play(t);
}

// A float from one value to another, reported to fn (a "virtual" tween with no target).
TweenPtr Float(float from, float to, float duration, std::function<void(float)> fn,
               GameObject* owner = nullptr);
// Calls fn after a delay.
TweenPtr DelayedCall(float seconds, std::function<void()> fn, GameObject* owner = nullptr);
}  // namespace Tweens

// Transform tweens; the tween is owned by the transform's object.
TweenPtr DOMove(Transform& t, Vector3 world, float duration);
TweenPtr DOLocalMove(Transform& t, Vector3 local, float duration);
TweenPtr DOScale(Transform& t, Vector3 scale, float duration);
TweenPtr DOScale(Transform& t, float scale, float duration);
TweenPtr DORotate(Transform& t, float degreesZ, float duration);
TweenPtr DOShakePosition(Transform& t, float duration, float strength, int vibrato = 10);
