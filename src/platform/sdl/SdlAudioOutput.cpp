#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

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

std::atomic<bool> searchLeftRunning = false;
}  // namespace

void SdlAudioOutput::Fill(void* userdata, uint8_t* stream, int length) {
    auto& device = *static_cast<Device*>(userdata);
    const auto frames = static_cast<size_t>(length) / (sizeof(int16_t) * AudioMixer::deviceChannels);
    std::lock_guard lock(device.mixing);
    device.mixer.Mix(reinterpret_cast<int16_t*>(stream), frames);
}

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Install() {
    std::shared_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    output->opening = std::thread([device = output->device] {
        Open(*device);
        SDL_TLSCleanup();  // SDL keeps the thread's error text; a thread it did not make must free it
    });
    AudioOutput::Install(output);
    return output;
}

void SdlAudioOutput::Open(Device& device) {
    QuietAlsa();
    uint32_t id = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // No changes allowed: SDL converts to whatever the device wants, so our mix always fits.
        SDL_AudioSpec wanted{};
        wanted.freq = AudioClip::frequency;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = AudioMixer::deviceChannels;
        wanted.samples = 1024;
        wanted.callback = &SdlAudioOutput::Fill;
        wanted.userdata = &device;
        id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (id == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard lock(device.handover);
    if (device.abandoned) {
        // Nobody listens any more: what was found closes again, unheard (it opened paused).
        if (id != 0) SDL_CloseAudioDevice(id);
        return;
    }
    if (id == 0) {
        device.state = State::Failed;
        std::fprintf(stderr, "quorlin: no sound device, playing without sound\n");
        return;
    }
    device.id = id;
    device.state = State::Open;
    SDL_PauseAudioDevice(id, 0);
}

bool SdlAudioOutput::WaitForDevice() {
    if (opening.joinable()) opening.join();
    return device->state == State::Open;
}

bool SdlAudioOutput::SearchLeftRunning() {
    return searchLeftRunning;
}

SdlAudioOutput::~SdlAudioOutput() {
    {
        std::lock_guard lock(device->handover);
        if (device->state == State::Opening) {
            device->abandoned = true;
            searchLeftRunning = true;
            opening.detach();
            return;
        }
    }
    if (!WaitForDevice()) return;
    SDL_CloseAudioDevice(device->id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioOutput::Voice SdlAudioOutput::Play(const AudioClipPtr& clip, float volume, bool loop) {
    const State now = device->state;
    if (now == State::Failed || (now == State::Opening && !loop)) return 0;
    std::lock_guard lock(device->mixing);
    return device->mixer.Play(clip, volume, loop);
}

void SdlAudioOutput::Stop(Voice voice) {
    std::lock_guard lock(device->mixing);
    device->mixer.Stop(voice);
}

void SdlAudioOutput::SetVolume(Voice voice, float volume) {
    std::lock_guard lock(device->mixing);
    device->mixer.SetVolume(voice, volume);
}

bool SdlAudioOutput::IsPlaying(Voice voice) const {
    if (device->state == State::Failed) return false;
    std::lock_guard lock(device->mixing);
    return device->mixer.IsPlaying(voice);
}
