/*
 * Sends sounds from sources to one shared output, which is a silent recorder until another is
 * installed. A source keeps the voice numbers it gets back, one for its clip and a list for its
 * one-shots, and uses them later to stop those sounds or change their volume. The recorder decides
 * whether a voice still sounds from the start time and length it noted when the voice began.
 */
#include "platform/engine/Audio.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace {
// Built on the first call, so it is ready even when another file's static initialiser asks for it
// before this file's have run.
std::shared_ptr<AudioOutput>& Installed() {
    static std::shared_ptr<AudioOutput> output = std::make_shared<NullAudioOutput>();
    return output;
}

// Each engine hears only its own sounds.
const bool registered = (Engine::OnReset([] { Installed() = std::make_shared<NullAudioOutput>(); }), true);
}  // namespace

void AudioOutput::Install(std::shared_ptr<AudioOutput> output) {
    // A null pointer puts a fresh recorder in place, so current() has an object to return.
    Installed() = output ? std::move(output) : std::make_shared<NullAudioOutput>();
}

AudioOutput& AudioOutput::current() {
    return *Installed();
}

NullAudioOutput* NullAudioOutput::installed() {
    return dynamic_cast<NullAudioOutput*>(Installed().get());
}

AudioOutput::Voice NullAudioOutput::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip) return 0;
    records.push_back({.clip = clip->name,
                       .volume = volume,
                       .loop = loop,
                       .startedAt = Time::realtimeSinceStartup,
                       .length = clip->length()});
    // The count after the push is the voice number: the first sound is voice 1, and 0 stays free
    // to mean none. Records are not removed, so a number keeps pointing at the same record.
    return records.size();
}

NullAudioOutput::Record* NullAudioOutput::Find(Voice voice) {
    return voice >= 1 && voice <= records.size() ? &records[voice - 1] : nullptr;
}

const NullAudioOutput::Record* NullAudioOutput::Find(Voice voice) const {
    return voice >= 1 && voice <= records.size() ? &records[voice - 1] : nullptr;
}

void NullAudioOutput::Stop(Voice voice) {
    if (Record* r = Find(voice)) r->stopped = true;
}

void NullAudioOutput::SetVolume(Voice voice, float volume) {
    if (Record* r = Find(voice)) r->volume = volume;
}

bool NullAudioOutput::Sounds(const Record& r) const {
    // A one-shot of 2 seconds started at 10 still sounds at 11.9 and no longer at 12.
    return !r.stopped && (r.loop || Time::realtimeSinceStartup - r.startedAt < r.length);
}

bool NullAudioOutput::IsPlaying(Voice voice) const {
    const Record* r = Find(voice);
    return r && Sounds(*r);
}

int NullAudioOutput::StartedCount(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(records.begin(), records.end(), [&](const Record& r) { return r.clip == clip; }));
}

const NullAudioOutput::Record* NullAudioOutput::Sounding(const std::string& clip) const {
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->clip == clip && Sounds(*it)) return &*it;
    return nullptr;
}

float AudioSource::Level(float scale) const {
    // The product is clamped after scaling: volume 0.5 with scale 3 gives 1.5, which is sent as 1.
    return muted ? 0.0f : std::clamp(sourceVolume * scale, 0.0f, 1.0f);
}

void AudioSource::SetClip(AudioClipPtr newClip) {
    // Setting the clip it already has returns here, so a sound in progress is not cut off.
    if (newClip == currentClip) return;
    if (clipVoice) AudioOutput::current().Stop(std::exchange(clipVoice, 0));
    currentClip = std::move(newClip);
}

void AudioSource::Play() {
    AudioOutput& output = AudioOutput::current();
    if (clipVoice) output.Stop(std::exchange(clipVoice, 0));
    if (currentClip) clipVoice = output.Play(currentClip, Level(1), loop);
}

void AudioSource::Stop() {
    AudioOutput& output = AudioOutput::current();
    if (clipVoice) output.Stop(std::exchange(clipVoice, 0));
    for (const OneShot& shot : oneShots) output.Stop(shot.voice);
    oneShots.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    // Ended one-shots are dropped before each new one, which keeps the list from growing with
    // every sound played.
    ForgetFinished();
    if (AudioOutput::Voice voice = AudioOutput::current().Play(oneShot, Level(volumeScale), false))
        oneShots.push_back({voice, volumeScale});
}

bool AudioSource::isPlaying() const {
    const AudioOutput& output = AudioOutput::current();
    if (clipVoice && output.IsPlaying(clipVoice)) return true;
    return std::any_of(oneShots.begin(), oneShots.end(),
                       [&](const OneShot& s) { return output.IsPlaying(s.voice); });
}

void AudioSource::SetVolume(float value) {
    sourceVolume = value;
    ApplyVolume();
}

void AudioSource::SetMute(bool value) {
    muted = value;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    AudioOutput& output = AudioOutput::current();
    if (clipVoice) output.SetVolume(clipVoice, Level(1));
    ForgetFinished();
    // Each one-shot keeps its own scale, so one started at scale 0.4 goes to 0.2 when the source
    // volume becomes 0.5.
    for (const OneShot& shot : oneShots) output.SetVolume(shot.voice, Level(shot.volumeScale));
}

void AudioSource::ForgetFinished() {
    const AudioOutput& output = AudioOutput::current();
    std::erase_if(oneShots, [&](const OneShot& s) { return !output.IsPlaying(s.voice); });
}
