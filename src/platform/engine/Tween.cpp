/*
 * Runs values over time: TweenManager::Step advances the registered tweens, GotoTime turns a
 * tween's position into a loop and an eased progress, and Apply writes the value. A Sequence is
 * itself a tween whose Apply drives its children through GotoTime, so the manager drops those
 * children from its own list. Tweens end by completing or by Kill, both of which clear the active
 * flag; the manager removes them at the end of a Step. The helpers at the end build tweens for
 * common transform changes and register them.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

// A loop count of 0 plays once. With delay 0.5, duration 2 and 3 loops the result is 6.5.
float Tween::FullDuration() const {
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return delay + duration * static_cast<float>(std::max(loops, 1));
}

void Tween::Kill(bool complete) {
    if (!active) return;
    if (complete) GotoTime(FullDuration());
    active = false;
}

WaitAwaiter Tween::WaitForCompletion() {
    auto self = shared_from_this();
    // The condition holds a shared pointer, so the tween outlives its removal from the manager
    // while someone waits.
    return WaitUntil([self] { return !self->IsActive(); });
}

void Tween::GotoTime(float time) {
    if (!active) return;
    position = time;
    if (time < delay) return;
    // The start value is read here, not at creation, so a tween queued behind another starts from
    // where that one left the value.
    if (!begun) {
        begun = true;
        Begin();
        if (onStart) onStart();
    }
    float local = time - delay;
    int count = std::max(loops, 1);
    bool endless = loops < 0;
    bool ended = !endless && local >= duration * static_cast<float>(count);
    int loop;
    float within;
    // No length to divide by: the value goes straight to its end.
    if (duration <= 0) {
        loop = endless ? 0 : count - 1;
        within = 1;
        ended = !endless;
    } else if (ended) {
        loop = count - 1;
        // Lands on the exact end however far the step overshot.
        within = 1;
    } else {
        loop = static_cast<int>(std::floor(local / duration));
        // With duration 2, a local time of 2.5 is loop 1 at 0.25; Yoyo plays odd loops backwards
        // and turns that into 0.75.
        within = (local - static_cast<float>(loop) * duration) / duration;
    }
    float progress = (loopType == LoopType::Yoyo && loop % 2 == 1) ? 1 - within : within;
    Apply(Evaluate(ease, progress), loop);
    if (onUpdate) onUpdate();
    if (ended && !completed) {
        completed = true;
        // Cleared before the callback, which therefore sees a finished tween.
        active = false;
        if (onComplete) onComplete();
    }
}

std::shared_ptr<Sequence> Sequence::Create(GameObject* owner) {
    auto s = std::make_shared<Sequence>();
    s->SetOwner(owner);
    // Registered while still empty, and a duration of 0 completes at the first step, so add the
    // content before the next Step.
    return Tweens::Play(s);
}

void Sequence::Add(float at, const TweenPtr& tween) {
    tween->inSequence = true;
    entries.push_back({at, tween});
    // The length is read now, so set a tween's delay and loops before adding it. A short insert
    // never shortens the sequence.
    duration = std::max(duration, at + tween->FullDuration());
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    // Taken before Add grows the duration. Append 2 s, then Join 3 s: both start at 0, and the
    // next Append starts at 3.
    lastStart = duration;
    Add(duration, tween);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    Add(lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenPtr& tween) {
    Add(at, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Leaves lastStart alone, so a Join after the pause still starts with the tween before it.
    duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(duration, std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    callbacks.push_back({at, std::move(fn)});
    return *this;
}

void Sequence::Apply(float eased, int loop) {
    // A new loop arms the callbacks again.
    if (loop != lastLoop) {
        lastLoop = loop;
        for (auto& c : callbacks) c.fired = false;
    }
    float time = eased * duration;
    // A tween waiting for its turn writes nothing yet, so tweens of one value can follow each other.
    for (auto& e : entries)
        if (time >= e.at) e.tween->GotoTime(std::clamp(time - e.at, 0.f, e.tween->FullDuration()));
    // Run after the tweens, so a callback sees the values of this moment.
    for (auto& c : callbacks) {
        if (!c.fired && time >= c.at) {
            c.fired = true;
            c.fn();
        }
    }
}

ShakeTween::ShakeTween(std::function<Vector3()> get, std::function<void(Vector3)> set, float duration_,
                       Vector3 strength_, int vibrato_)
    : Tween(duration_),
      getter(std::move(get)),
      setter(std::move(set)),
      strength(strength_),
      vibrato(vibrato_) {
    // Linear keeps eased * duration equal to the elapsed time, which Apply uses to count shakes.
    SetEase(Ease::Linear);
}

void ShakeTween::Begin() {
    origin = getter();
}

void ShakeTween::Apply(float eased, int) {
    if (eased >= 1) {
        setter(origin);
        return;
    }
    // A new direction vibrato times a second; a generator of its own leaves the game's untouched.
    int shake = static_cast<int>(eased * duration * static_cast<float>(vibrato));
    // The offset holds until the shake number changes. With duration 0.5 and vibrato 10, halfway
    // is shake 2, at half strength.
    if (shake != lastShake) {
        lastShake = shake;
        std::minstd_rand rng(seed + static_cast<unsigned>(shake) * 7919u);
        std::uniform_real_distribution<float> d(-1.f, 1.f);
        offset = {strength.x * d(rng), strength.y * d(rng), 0};
    }
    setter(origin + offset * (1 - eased));
}

void TweenManager::Step(float gameDelta, float realDelta) {
    // The count is fixed first, so tweens added by callbacks wait for the next Step; the pointer
    // is copied because such an addition may move the vector's storage.
    size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenPtr t = tweens[i];
        if (t->IsActive() && !t->inSequence && (Engine::attended() || !t->Endless())) {
            t->Advance(t->IsRealtime() ? realDelta : gameDelta);
            if (!t->Owner() || t->Owner()->activeInHierarchy()) Engine::RequestRedraw();
        }
    }
    std::erase_if(tweens, [](const TweenPtr& t) { return !t->IsActive() || t->inSequence; });
}

// Only marks them inactive, without OnComplete; the next Step removes them.
void TweenManager::KillOwnedBy(const GameObject* owner) {
    for (auto& t : tweens)
        if (t->Owner() == owner) t->Kill();
}

void TweenManager::KillAll() {
    for (auto& t : tweens) t->Kill();
    tweens.clear();
}

// Ended tweens stay listed until a Step removes them, so the list's size would count too many.
size_t TweenManager::active() const {
    return static_cast<size_t>(
        std::count_if(tweens.begin(), tweens.end(), [](auto& t) { return t->IsActive(); }));
}

bool TweenManager::NeedsFrames() const {
    return std::any_of(tweens.begin(), tweens.end(), [](const TweenPtr& t) {
        // Stopped game time moves no tween on it; a later change of the scale comes with a frame.
        if (!t->IsActive() || t->inSequence || (!t->IsRealtime() && Time::timeScale <= 0)) return false;
        // One that ends counts even when its owner is hidden, as Step still carries it to its
        // OnComplete.
        return !t->Endless() || (Engine::attended() && (!t->Owner() || t->Owner()->activeInHierarchy()));
    });
}

namespace Tweens {
TweenPtr Float(float from, float to, float duration, std::function<void(float)> fn, GameObject* owner) {
    auto t = std::make_shared<ValueTween<float>>([from] { return from; }, std::move(fn), to, duration);
    t->SetOwner(owner);
    return Play(t);
}

TweenPtr DelayedCall(float seconds, std::function<void()> fn, GameObject* owner) {
    // The delay is the duration of a tween that writes nothing. If the owner's tweens are killed
    // first, fn is never called.
    auto t = std::make_shared<ValueTween<float>>([] { return 0.f; }, [](float) {}, 1.f, seconds);
    t->SetOwner(owner).SetEase(Ease::Linear).OnComplete(std::move(fn));
    return Play(t);
}
}  // namespace Tweens

TweenPtr DOMove(Transform& t, Vector3 world, float duration) {
    // The lambdas keep a plain pointer, so the transform must outlive the tween; the owner passed
    // below ties the two together.
    Transform* tr = &t;
    return Tweens::To<Vector3>([tr] { return tr->position(); }, [tr](Vector3 v) { tr->SetPosition(v); },
                               world, duration, &t.gameObject());
}

TweenPtr DOLocalMove(Transform& t, Vector3 local, float duration) {
    Transform* tr = &t;
    return Tweens::To<Vector3>([tr] { return tr->localPosition; }, [tr](Vector3 v) { tr->localPosition = v; },
                               local, duration, &t.gameObject());
}

TweenPtr DOScale(Transform& t, Vector3 scale, float duration) {
    Transform* tr = &t;
    return Tweens::To<Vector3>([tr] { return tr->localScale; }, [tr](Vector3 v) { tr->localScale = v; },
                               scale, duration, &t.gameObject());
}

TweenPtr DOScale(Transform& t, float scale, float duration) {
    return DOScale(t, Vector3{scale, scale, scale}, duration);
}

// Interpolates the plain number, not the shortest turn: from 350 to 10 it goes back through 180.
TweenPtr DORotate(Transform& t, float degreesZ, float duration) {
    Transform* tr = &t;
    return Tweens::To<float>([tr] { return tr->localEulerAngles.z; },
                             [tr](float z) { tr->localEulerAngles.z = z; }, degreesZ, duration,
                             &t.gameObject());
}

TweenPtr DOShakePosition(Transform& t, float duration, float strength, int vibrato) {
    Transform* tr = &t;
    auto s = std::make_shared<ShakeTween>([tr] { return tr->localPosition; },
                                          [tr](Vector3 v) { tr->localPosition = v; }, duration,
                                          Vector3{strength, strength, 0}, vibrato);
    s->SetOwner(&t.gameObject());
    return Tweens::Play(s);
}
