#pragma once
#include <string>

#include "platform/engine/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"

// A looping clip of a restored object (a clock's pendulum, a fan's blades) started by its
// animation and kept running across hiding and showing.
class DynamicDecoAnim : public Component {
public:
    Animation* animation = nullptr;
    std::string animationKey;
    bool isPlaying = false;

    Routine IPlayAnim(float delay);
    bool ClipPlaying() const { return clip && clip->IsActive(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void StartClip();
    TweenPtr clip;
};

// A particle effect that appears a while after its object's animation (sparkles on a restored
// lamp): the component's first child, hidden until then.
class DynamicDecoParticle : public Component {
public:
    GameObject* particle = nullptr;
    Routine IPlayAnim(float delay);

protected:
    void Start() override;
};
