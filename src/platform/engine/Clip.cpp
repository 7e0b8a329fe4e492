/*
 * Turns a time into property values by blending between keyframes and writes them through each
 * track's setter. A clip takes its length from its tracks when built and clamps the sampling time
 * to it, so sampling past the end holds the final pose.
 */
#include "platform/engine/Clip.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

float ClipTrack::ValueAt(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The key lists must be in time order. The end checks above ensure a key on both sides: with
    // value 10 at 0 and 20 at 2, time 0.5 gives a fraction of 0.25 and the value 12.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float f = span > 0 ? (time - prev->time) / span : 1;
    return prev->value + (next->value - prev->value) * f;
}

ClipTrack ClipTrack::ScaleXY(std::string path, std::vector<Keyframe> keys) {
    return {std::move(path),
            [](GameObject& o, float v) {
                o.transform.localScale = {v, v, 1};
            },
            std::move(keys)};
}

ClipTrack ClipTrack::PositionX(std::string path, std::vector<Keyframe> keys) {
    return {std::move(path), [](GameObject& o, float v) { o.transform.localPosition.x = v; },
            std::move(keys)};
}

ClipTrack ClipTrack::PositionY(std::string path, std::vector<Keyframe> keys) {
    return {std::move(path), [](GameObject& o, float v) { o.transform.localPosition.y = v; },
            std::move(keys)};
}

ClipTrack ClipTrack::RotationZ(std::string path, std::vector<Keyframe> keys) {
    return {std::move(path), [](GameObject& o, float v) { o.transform.localEulerAngles.z = v; },
            std::move(keys)};
}

Clip::Clip(std::string name_, std::vector<ClipTrack> tracks_)
    : name(std::move(name_)), tracks(std::move(tracks_)) {
    for (auto& t : tracks)
        if (!t.keys.empty()) length = std::max(length, t.keys.back().time);
}

void Clip::Sample(GameObject& root, float time) const {
    Engine::RequestRedraw();
    float t = std::clamp(time, 0.f, length);
    for (auto& track : tracks) {
        // The path is looked up at every sample, and a track whose object is not found is skipped
        // while the others still apply.
        GameObject* target = track.path.empty() ? &root : root.Find(track.path);
        if (target && track.apply) track.apply(*target, track.ValueAt(t));
    }
}
