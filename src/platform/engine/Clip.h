#pragma once
#include <functional>
#include <string>
#include <vector>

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
