#include "decoration/DynamicDecoAnim.h"

void DynamicDecoAnim::Awake() {
    animation = GetComponent<Animation>();
    if (animation && !animation->clips.empty()) animationKey = animation->clips.back().name;
}

void DynamicDecoAnim::OnEnable() {
    if (isPlaying && !animationKey.empty() && !ClipPlaying()) StartClip();
}

void DynamicDecoAnim::StartClip() {
    const Clip* played = animation ? animation->Get(animationKey) : nullptr;
    if (!played || played->length <= 0) return;
    // An endless tween drives the clip, so the window draws it while it shows and rests otherwise.
    clip = Tweens::Float(
        0, played->length, played->length, [this, played](float t) { played->Sample(*gameObject, t); },
        gameObject);
    clip->SetEase(Ease::Linear).SetLoops(-1);
}

Routine DynamicDecoAnim::IPlayAnim(float delay) {
    co_await WaitUntil([this] { return !animationKey.empty(); });
    if (!ClipPlaying()) StartClip();
    isPlaying = true;
    if (delay > 0) co_await WaitSeconds(delay);
}

void DynamicDecoParticle::Start() {
    if (gameObject->childCount() > 0) {
        particle = gameObject->GetChild(0);
        particle->SetActive(false);
    }
}

Routine DynamicDecoParticle::IPlayAnim(float delay) {
    co_await WaitUntil([this] { return particle != nullptr; });
    co_await WaitSeconds(delay);
    particle->SetActive(true);
}
