#include "screens/CPanel.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

int CPanel::uiAnimation = 0;

namespace {
const bool registered = (Engine::OnReset([] { CPanel::uiAnimation = 0; }), true);
}

void CPanel::Awake() {
    anim = GetComponent<Animation>();
}

void CPanel::SetPlaying(bool value) {
    if (playing == value) return;
    playing = value;
    uiAnimation += value ? 1 : -1;
}

void CPanel::OnDisable() {
    // A clip cut short by the panel going away must not leave the page changes locked.
    SetPlaying(false);
}

void CPanel::SetVisible(bool visible, bool immediate) {
    if (gameObject->activeSelf() == visible) return;
    currentClip.clear();
    std::string clip;
    if (visible) {
        gameObject->SetActive(true);
        if (show.empty()) return;
        clip = show;
    } else {
        if (hide.empty()) {
            gameObject->SetActive(false);
            return;
        }
        clip = hide;
    }
    currentClip = clip;
    if (!immediate) {
        StartRoutine(PlayClipRoutine(clip));
        return;
    }
    if (anim)
        if (const Clip* c = anim->Get(clip)) c->Sample(*gameObject, c->length);
    if (!visible) gameObject->SetActive(false);  // hidden at once means gone at once
}

void CPanel::Play(const std::string& clip) {
    StartRoutine(PlayClipRoutine(clip));
}

void CPanel::PlayClip(const std::string& clip) {
    if (!playing) Play(clip);
}

Routine CPanel::PlayClipRoutine(std::string clip) {
    SetPlaying(true);
    const Clip* c = anim ? anim->Get(clip) : nullptr;
    float time = 0;
    if (c) c->Sample(*gameObject, 0);
    while (true) {
        if (!c || time >= c->length) {
            SetPlaying(false);
            if (clip == hide) gameObject->SetActive(false);
            co_return;
        }
        time += std::min(std::max(Time::unscaledDeltaTime, 0.f), Time::maximumDeltaTime);
        c->Sample(*gameObject, time);
        co_await NextFrame();
    }
}
