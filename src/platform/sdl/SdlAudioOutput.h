#pragma once
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Audio.h"

struct Mix_Chunk;

// Sound through SDL2_mixer. Clips become 16-bit chunks the first time they play; a looping voice
// (the music) gets first pick of a channel that effects never take. Volume changes, starts and
// stops are ramped over a few milliseconds in the mixer, so none of them clicks.
class SdlAudioOutput : public AudioOutput {
public:
    // Opens the default device and installs the output; the window backend calls it once. On a
    // machine without a usable device the null output stays installed; then false.
    static bool Install();

    ~SdlAudioOutput() override;
    Voice Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;

private:
    static constexpr int channelCount = 16;

    // A channel's level as the mixer thread applies it: it follows target sample by sample.
    struct Gain {
        std::atomic<float> target{0};
        float current = 0;  // mixer thread only
    };
    struct Chunk {
        AudioClipPtr clip;  // keeps the key alive as long as the chunk
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    SdlAudioOutput() = default;
    Mix_Chunk* ChunkOf(const AudioClipPtr& clip);
    int FreeChannel(bool loop) const;
    int ChannelOf(Voice voice) const;
    // Runs on the mixer thread for every buffer of a channel.
    static void ApplyGain(int channel, void* stream, int length, void* gain);

    std::map<const AudioClip*, Chunk> chunks;
    std::array<Voice, channelCount> channelVoices{};  // the voice last started on each channel
    std::array<Gain, channelCount> gains;
    Voice nextVoice = 1;
};
