#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/engine/Audio.h"
#include "platform/sdl/AudioMixer.h"

// Sound through SDL's audio device and our own mixer, which SDL's audio thread asks for each
// buffer. Kept clips are mixed where they lie; the game's own sounds are made as they play.
class SdlAudioOutput : public AudioOutput {
public:
    // Installs the output at once and opens the default device on a thread of its own: finding
    // the device (a sound server that does not answer, then a probe of every card) takes 100 ms
    // and more, which the first page must not wait for. Until the device is open the game is
    // silent: an effect played meanwhile is not heard, a loop (the music) starts when it opens.
    // Without a usable device it stays silent and says so once on stderr. The window backend
    // calls it once, after SDL's video is up.
    static std::shared_ptr<SdlAudioOutput> Install();

    // Closes the device. While it is still being looked for, the search is left to finish on its
    // own thread and closes what it finds: a window closing never waits for a sound server.
    ~SdlAudioOutput() override;
    Voice Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;

    // Waits until the device has been looked for; true when it opened.
    bool WaitForDevice();
    // An output went while its device was still being looked for: SDL's audio may still be
    // starting on that search's thread, so SDL as a whole must not be shut down under it.
    static bool SearchLeftRunning();

private:
    enum class State { Opening, Open, Failed };
    // What the opening thread shares with the output, which may go first.
    struct Device {
        std::atomic<State> state = State::Opening;
        uint32_t id = 0;            // written once, by the opening thread
        std::mutex handover;        // the search's end and the output's going, one after the other
        bool abandoned = false;     // the output went during the search (under handover)
        mutable std::mutex mixing;  // keeps the audio thread and the game's apart in the mixer
        AudioMixer mixer;
    };
    SdlAudioOutput() = default;
    // On the opening thread.
    static void Open(Device& device);
    // Runs on SDL's audio thread.
    static void Fill(void* device, uint8_t* stream, int length);

    std::shared_ptr<Device> device = std::make_shared<Device>();
    std::thread opening;
};
