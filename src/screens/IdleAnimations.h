#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"

class Image;

// Small decorative movements. Each moves only while its object is shown and someone looks
// (Engine::attended), so a screen without them, a hidden one or one left alone lets the game rest.

// A soft light sweeps over the picture for 2 s, then 2 s of rest, again and again while shown.
class ShinyEffect : public Component {
public:
    static constexpr float sweepSeconds = 2, restSeconds = 2;

protected:
    void Awake() override;
    void OnEnable() override { StartRoutine(Shine()); }
    void OnDisable() override;

private:
    Routine Shine();
    Image* light = nullptr;
    TweenPtr sweep;
};

// A halo that keeps turning (a quarter turn in 7 s) and breathes to 1.2 times its size and back
// each second.
class HaleAnimation : public Component {
protected:
    void Awake() override;
};

// Sine movements of rotation, scale and position around where the object was placed, on real
// time (less the time it held still); only the channels switched on are touched.
class LinearAnimatior : public Component {
public:
    bool rotZ = false, sizeX = false, sizeY = false, posX = false, posY = false;
    float rotZampl = 0, rotZfreq = 1, rotZphase = 0, rotZvelocity = 0;
    float sizeXampl = 0, sizeXfreq = 1, sizeXphase = 0;
    float sizeYampl = 0, sizeYfreq = 1, sizeYphase = 0;
    float posXampl = 0, posXfreq = 1, posXvelocity = 0;
    float posYampl = 0, posYfreq = 1, posYvelocity = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    float rotZoffset = 0, sizeXoffset = 1, sizeYoffset = 1, posXoffset = 1, posYoffset = 1;
    double clock = 0;
};

// Plays the named clip of the object's Animation in a loop while shown; hidden, the clip only
// finishes its cycle.
class NoticeAnimation : public Component {
public:
    explicit NoticeAnimation(std::string anim) : anim(std::move(anim)) {}
    std::string anim;
    bool looping() const { return loop; }

protected:
    void OnEnable() override;
    void OnDisable() override { loop = false; }
    void Update() override;

private:
    bool loop = false, playing = false;
    float time = 0;
};
