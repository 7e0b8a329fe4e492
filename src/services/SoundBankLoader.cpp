/*
 * Moves the finished effects and tracks from the process-wide futures to the AudioAssistant on the
 * same object, trying in Awake and again in Update, and destroys itself once both are given.
 */
#include "services/SoundBankLoader.h"

#include <chrono>

#include "platform/engine/Engine.h"
#include "services/SoundBank.h"

namespace {
bool Ready(const std::shared_future<std::vector<AudioAssistant::Sound>>& f) {
    // A zero timeout makes this a poll that returns at once.
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
// How often a resting game looks whether the worker threads are done.
constexpr double lookInterval = 0.02;
}  // namespace

SoundBankLoader::SoundBankLoader(bool wait)
    : waitForSounds(wait), effects(SoundBank::EffectsMade()), tracks(SoundBank::TracksMade()) {}

void SoundBankLoader::Awake() {
    HandOver(waitForSounds);
}

void SoundBankLoader::Update() {
    HandOver(false);
}

void SoundBankLoader::HandOver(bool wait) {
    auto* audio = GetComponent<AudioAssistant>();
    if (!audio) return;
    if (!effectsGiven && (wait || Ready(effects))) {
        // With wait set the future may not be ready, and get() then blocks until the worker is
        // done.
        audio->sounds = effects.get();
        effectsGiven = true;
    }
    if (!tracksGiven && (wait || Ready(tracks))) {
        audio->tracks = tracks.get();
        tracksGiven = true;
        // Music asked for earlier could not start without tracks, so it starts here.
        if (!audio->currentTrack.empty()) audio->PlayMusic();
    }
    if (effectsGiven && tracksGiven)
        GameObject::Destroy(this);
    else
        Engine::WakeWithin(lookInterval);
}
