#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class GameObject;

struct Keyframe {
    float time;
    float value;
};

// One animated property of one object under the clip's root: keyframes with linear blending
// between them, and the setter that writes the value.
struct ClipTrack {
    std::string path;  // child path from the root; empty for the root itself
    std::function<void(GameObject&, float)> apply;
    std::vector<Keyframe> keys;

    float ValueAt(float time) const;

    static ClipTrack ScaleXY(std::string path, std::vector<Keyframe> keys);
    static ClipTrack PositionX(std::string path, std::vector<Keyframe> keys);
    static ClipTrack PositionY(std::string path, std::vector<Keyframe> keys);
    static ClipTrack RotationZ(std::string path, std::vector<Keyframe> keys);
};

// A named keyframe clip, sampled by hand at any time (panels, stars, buttons).
class Clip {
public:
    std::string name;
    float length = 0;
    std::vector<ClipTrack> tracks;
    // Clip events: a callback at a time, fired by whoever plays the clip.
    struct Event {
        float time;
        std::function<void()> fn;
    };
    std::vector<Event> events;

    Clip() = default;
    Clip(std::string name, std::vector<ClipTrack> tracks);
    // Writes every track's value at time (clamped to the clip) into the objects under root.
    void Sample(GameObject& root, float time) const;
};

// The named clips of an object, for components that play them by hand.
class Animation : public Component {
public:
    std::vector<Clip> clips;
    const Clip* Get(const std::string& name) const {
        for (auto& c : clips)
            if (c.name == name) return &c;
        return nullptr;
    }
};
