#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {
// ALSA's library writes lines of its own to stderr when it finds no sound device; the game says
// so itself, once. The library is the one SDL opens by the same name.
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using SetHandler = int (*)(decltype(&IgnoreAlsa));
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsa);
}

// Keeps the audio thread out of the mixer for as long as it lives.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device(device) { SDL_LockAudioDevice(device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device;
};
}  // namespace

void SdlAudioOutput::Fill(void* output, uint8_t* stream, int length) {
    const auto frames = static_cast<size_t>(length) / (sizeof(int16_t) * AudioMixer::deviceChannels);
    static_cast<SdlAudioOutput*>(output)->mixer.Mix(reinterpret_cast<int16_t*>(stream), frames);
}

bool SdlAudioOutput::Install() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    std::shared_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    // No changes allowed: SDL converts to whatever the device wants, so our mix always fits.
    SDL_AudioSpec wanted{};
    wanted.freq = AudioClip::frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AudioMixer::deviceChannels;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::Fill;
    wanted.userdata = output.get();
    output->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (output->device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(output->device, 0);
    AudioOutput::Install(std::move(output));
    return true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioOutput::Voice SdlAudioOutput::Play(const AudioClipPtr& clip, float volume, bool loop) {
    DeviceLock lock(device);
    return mixer.Play(clip, volume, loop);
}

void SdlAudioOutput::Stop(Voice voice) {
    DeviceLock lock(device);
    mixer.Stop(voice);
}

void SdlAudioOutput::SetVolume(Voice voice, float volume) {
    DeviceLock lock(device);
    mixer.SetVolume(voice, volume);
}

bool SdlAudioOutput::IsPlaying(Voice voice) const {
    DeviceLock lock(device);
    return mixer.IsPlaying(voice);
}
