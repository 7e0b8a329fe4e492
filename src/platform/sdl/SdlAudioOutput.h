#pragma once
#include <cstdint>

#include "platform/engine/Audio.h"
#include "platform/sdl/AudioMixer.h"

// Sound through SDL's audio device and our own mixer, which SDL's audio thread asks for each
// buffer. Kept clips are mixed where they lie; the game's own sounds are made as they play.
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
    SdlAudioOutput() = default;
    // Runs on SDL's audio thread, with the device locked.
    static void Fill(void* output, uint8_t* stream, int length);

    uint32_t device = 0;
    AudioMixer mixer;
};
