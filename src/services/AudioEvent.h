#pragma once
#include <string>

#include "platform/engine/Component.h"

// Lets an animation play an effect at one of its moments.
class AudioEvent : public Component {
public:
    explicit AudioEvent(std::string clip = {}) : clip(std::move(clip)) {}

    std::string clip;
    // Called from an animation event: plays clip unless it is empty.
    void SoundShot();
};
