#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr int loopChannels = 1;  // kept for the music, so effects never cut it off
constexpr int deviceChannels = 2;
// The longest ramp is 5 ms from silence to full; a stopped channel is halted once it is silent.
constexpr float rampPerFrame = 1.0f / (0.005f * AudioClip::frequency);
constexpr int haltAfterMs = 20;

// ALSA's library writes lines of its own to stderr when it finds no sound device; the game says
// so itself, once. The library is the one SDL opens by the same name.
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using SetHandler = int (*)(decltype(&IgnoreAlsa));
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsa);
}

}  // namespace

// Scales the samples by a level that moves towards its target a little each frame.
void SdlAudioOutput::ApplyGain(int, void* stream, int length, void* gainPointer) {
    auto& gain = *static_cast<Gain*>(gainPointer);
    const float target = gain.target.load(std::memory_order_relaxed);
    auto* samples = static_cast<int16_t*>(stream);
    const int frames = length / static_cast<int>(sizeof(int16_t) * deviceChannels);
    for (int f = 0; f < frames; ++f) {
        gain.current += std::clamp(target - gain.current, -rampPerFrame, rampPerFrame);
        for (int c = 0; c < deviceChannels; ++c) {
            int16_t& s = samples[f * deviceChannels + c];
            s = static_cast<int16_t>(std::lround(s * gain.current));
        }
    }
}
bool SdlAudioOutput::Install() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No changes allowed: SDL converts to whatever the device wants, so our chunks always fit.
    if (Mix_OpenAudioDevice(AudioClip::frequency, AUDIO_S16SYS, deviceChannels, 1024, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(channelCount);
    Mix_ReserveChannels(loopChannels);
    AudioOutput::Install(std::shared_ptr<SdlAudioOutput>(new SdlAudioOutput()));
    return true;
}

SdlAudioOutput::~SdlAudioOutput() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    for (auto& [key, entry] : chunks) Mix_FreeChunk(entry.chunk);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::ChunkOf(const AudioClipPtr& clip) {
    auto it = chunks.find(clip.get());
    if (it != chunks.end()) return it->second.chunk;
    Chunk entry;
    entry.clip = clip;
    entry.pcm.reserve(clip->samples.size() * deviceChannels);
    for (float sample : clip->samples) {
        const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        for (int c = 0; c < deviceChannels; ++c) entry.pcm.push_back(value);
    }
    // The chunk borrows the samples: they live in this entry until the output closes.
    entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.pcm.data()),
                                    static_cast<Uint32>(entry.pcm.size() * sizeof(int16_t)));
    if (!entry.chunk) return nullptr;
    return chunks.emplace(clip.get(), std::move(entry)).first->second.chunk;
}

int SdlAudioOutput::FreeChannel(bool loop) const {
    for (int channel = loop ? 0 : loopChannels; channel < channelCount; ++channel)
        if (!Mix_Playing(channel)) return channel;
    return -1;
}

AudioOutput::Voice SdlAudioOutput::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip || clip->samples.empty()) return 0;
    Mix_Chunk* chunk = ChunkOf(clip);
    const int channel = FreeChannel(loop);
    // With every channel busy the new effect is dropped rather than cutting one off.
    if (!chunk || channel < 0) return 0;
    // The channel is idle, so the mixer thread does not touch its level while we set it; the
    // effect stays registered until the chunk ends or is halted. A voice rises from silence, which
    // keeps a loop that starts mid-wave from clicking.
    Gain& gain = gains[static_cast<size_t>(channel)];
    gain.current = 0;
    gain.target.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    if (!Mix_RegisterEffect(channel, ApplyGain, nullptr, &gain)) return 0;
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Mix_UnregisterAllEffects(channel);
        return 0;
    }
    const Voice voice = nextVoice++;
    channelVoices[static_cast<size_t>(channel)] = voice;
    return voice;
}

int SdlAudioOutput::ChannelOf(Voice voice) const {
    if (voice == 0) return -1;
    auto it = std::find(channelVoices.begin(), channelVoices.end(), voice);
    return it == channelVoices.end() ? -1 : static_cast<int>(it - channelVoices.begin());
}

void SdlAudioOutput::Stop(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    // Ramped down to silence, then halted; the voice counts as stopped at once.
    gains[static_cast<size_t>(channel)].target.store(0, std::memory_order_relaxed);
    Mix_ExpireChannel(channel, haltAfterMs);
    channelVoices[static_cast<size_t>(channel)] = 0;
}

void SdlAudioOutput::SetVolume(Voice voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) gains[static_cast<size_t>(channel)].target.store(std::clamp(volume, 0.0f, 1.0f));
}

bool SdlAudioOutput::IsPlaying(Voice voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel);
}
