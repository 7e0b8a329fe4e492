/*
 * Setting a parameter for the first time, even to false, or changing it picks its state's clip and
 * poses the first frame at once; Update then advances it and lets go once the last frame is
 * written.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/Time.h"

void Animator::SetBool(const std::string& name, bool value) {
    auto [it, added] = values.emplace(name, value);
    if (!added && it->second == value) return;
    it->second = value;
    auto state = states.find(name);
    if (state == states.end()) return;
    clip = value ? &state->second.onTrue : &state->second.onFalse;
    time = 0;
    clip->Sample(*gameObject, 0);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = values.find(name);
    return it != values.end() && it->second;
}

void Animator::Update() {
    if (!clip) return;
    time += Time::unscaledDeltaTime;
    clip->Sample(*gameObject, time);
    if (time >= clip->length) clip = nullptr;
}
