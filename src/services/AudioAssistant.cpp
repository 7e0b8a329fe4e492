/*
 * Plays music on one source and effects on the other, with both switches read from the store at
 * Awake. Shot finds the effect group by name, notes the name in mixBuffer and plays one of its
 * clips, while MixBufferRoutine empties that buffer after each window. PlayMusic remembers the
 * track, picks a clip and leaves the volume change to the CrossFade routine. One such routine runs
 * at a time, its handle kept in crossFade so that PlayMusic and Stop can end it.
 */
#include "services/AudioAssistant.h"

#include <random>

#include <algorithm>
#include <cassert>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "utils/ProjectParameters.h"
#include "utils/Utils.h"

AudioAssistant* AudioAssistant::main = nullptr;
std::vector<std::string> AudioAssistant::mixBuffer;
float AudioAssistant::mixBufferClearDelay = 0.1f;

namespace {
const bool registered = (Engine::OnReset([] {
                             AudioAssistant::main = nullptr;
                             AudioAssistant::mixBuffer.clear();
                             AudioAssistant::mixBufferClearDelay = 0.1f;
                         }),
                         true);

// The dip of a track change: this many seconds down, as many up.
constexpr float fadeSeconds = 0.3f;
}  // namespace

AudioAssistant::AudioAssistant(Options options)
    : tracks(std::move(options.tracks)),
      sounds(std::move(options.sounds)),
      switches(std::move(options.switches)) {}

void AudioAssistant::Awake() {
    assert(ProjectParameters::main && "the settings record comes first in the scene");
    main = this;
    // The roles follow the order of the object's components, so the music source has to be listed
    // before the effects source, and both must exist before this runs.
    std::vector<AudioSource*> sources;
    for (auto& c : gameObject->allComponents())
        if (auto* source = dynamic_cast<AudioSource*>(c.get())) sources.push_back(source);
    assert(sources.size() >= 2 && "music and effects need a source each");
    music = sources[0];
    sfx = sources[1];
    music->loop = true;
    sfx->SetVolume(ProjectParameters::main->sfx_volume_max);
    music->SetVolume(MusicVolumeMax());
    // Without a store both switches count as on. isMusicOn starts false, so a stored false returns
    // early from SetMusicOn and no music starts.
    SetMusicOn(switches.GetBool ? switches.GetBool(keyMusicOn, true) : true);
    SetSfxOn(switches.GetBool ? switches.GetBool(keySfxOn, true) : true);
    StartRoutine(MixBufferRoutine());
}

void AudioAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

float AudioAssistant::MusicVolumeMax() const {
    return ProjectParameters::main->music_volume_max;
}

void AudioAssistant::Shot(const std::string& clip) {
    if (!main || !main->isSfxOn) return;
    const Sound* group = main->GetSoundByName(clip);
    if (!group || group->clips.empty()) return;
    // The window is shared by all names: one started 0.08 s into a 0.1 s window may start again
    // about 0.02 s later.
    if (std::find(mixBuffer.begin(), mixBuffer.end(), clip) != mixBuffer.end()) return;
    mixBuffer.push_back(clip);
    main->sfx->PlayOneShot(main->PickClip(group->clips));
}

Routine AudioAssistant::MixBufferRoutine() {
    // Rests while nothing plays; the window opens with the first effect and closes a moment later.
    for (;;) {
        co_await WaitUntil([] { return !mixBuffer.empty(); });
        co_await WaitRealtime(mixBufferClearDelay);
        mixBuffer.clear();
    }
}

void AudioAssistant::PlayMusic(const std::string& trackName) {
    // Remembered before the switch is tested, so a track asked for while music is off plays once
    // it is turned on. An empty name leaves the remembered track alone.
    if (!trackName.empty()) currentTrack = trackName;
    if (!isMusicOn) return;
    const Sound* track = nullptr;
    // The search runs to the end, so among tracks of the same name the last one is used.
    for (const Sound& candidate : tracks)
        if (candidate.name == trackName) track = &candidate;
    AudioClipPtr clip = track && !track->clips.empty() ? PickClip(track->clips) : nullptr;
    music->SetClip(clip);
    if (!music->isPlaying()) music->Play();
    // A fade still running would put its own clip back at its end.
    StopRoutine(crossFade);
    crossFade = StartRoutine(CrossFade(std::move(clip)));
}

Routine AudioAssistant::CrossFade(AudioClipPtr to) {
    float t = fadeSeconds;
    while (music->clip() && t > 0) {
        music->SetVolume(t * MusicVolumeMax());
        t -= Time::unscaledDeltaTime;
        co_await NextFrame();
    }
    music->SetClip(to);
    // No clip means an unknown name or a group without clips: the music stops and the rise is
    // skipped.
    if (!to) {
        music->Stop();
        co_return;
    }
    t = 0;
    if (!music->isPlaying()) music->Play();
    while (t < fadeSeconds) {
        music->SetVolume(t * MusicVolumeMax());
        t += Time::unscaledDeltaTime;
        co_await NextFrame();
    }
    music->SetVolume(MusicVolumeMax());
}

void AudioAssistant::Stop() {
    // A fade left running would start the music again when it ends.
    StopRoutine(crossFade);
    if (music->clip()) music->Stop();
}

void AudioAssistant::SetMusicOn(bool bSet) {
    if (bSet == isMusicOn) return;
    isMusicOn = bSet;
    if (isMusicOn)
        PlayMusic(currentTrack);
    else
        Stop();
    // Reached only when the value changed, so repeated calls write nothing.
    if (switches.SetBool) switches.SetBool(keyMusicOn, isMusicOn);
}

void AudioAssistant::SetSfxOn(bool bSet) {
    if (bSet == isSfxOn) return;
    isSfxOn = bSet;
    if (switches.SetBool) switches.SetBool(keySfxOn, isSfxOn);
}

// The pointer leads into sounds and is valid only while that vector is unchanged.
const AudioAssistant::Sound* AudioAssistant::GetSoundByName(const std::string& name) const {
    auto it = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; });
    return it == sounds.end() ? nullptr : &*it;
}

// clips must not be empty, or size() - 1 would wrap round to a huge index; both callers test this
// first. The generator keeps its default seed, so each run draws the same sequence.
AudioClipPtr AudioAssistant::PickClip(const std::vector<AudioClipPtr>& clips) {
    // A generator of the sound's own: what plays never changes the game's dealing.
    std::uniform_int_distribution<size_t> pick(0, clips.size() - 1);
    return clips[pick(clipChooser)];
}
