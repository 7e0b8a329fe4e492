#pragma once
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

// The game's music and sound effects, on two sources of its object: the first plays music, the
// second effects. Effects are played by name from anywhere with Shot; each name starts at most once
// per short window, however often it is asked for.
class AudioAssistant : public Component {
public:
    // A named group of clips; one is picked at random each time it plays.
    struct Sound {
        std::string name;
        std::vector<AudioClipPtr> clips;
    };

    // Reads and writes the stored switches. Until the profile connects it, the switches start on
    // and are not kept.
    struct SwitchStore {
        std::function<bool(const std::string& key, bool fallback)> GetBool;
        std::function<void(const std::string& key, bool value)> SetBool;
    };

    struct Options {
        std::vector<Sound> tracks;
        std::vector<Sound> sounds;
        SwitchStore switches;
    };

    static constexpr const char* keyMusicOn = "set_Music";
    static constexpr const char* keySfxOn = "set_SFX";

    static AudioAssistant* main;
    // Names of the effects started in the current window, and the window's length in seconds.
    static std::vector<std::string> mixBuffer;
    static float mixBufferClearDelay;

    explicit AudioAssistant(Options options);

    // Plays an effect by name; nothing when effects are off, the name is unknown or it already
    // started in this window.
    static void Shot(const std::string& clip);

    // Switches the music to a track with a short volume dip; an unknown or empty name stops it.
    void PlayMusic(const std::string& trackName);
    void PlayMusic() { PlayMusic(currentTrack); }
    // Stops the music (adverts do while they show; PlayMusic(currentTrack) brings it back).
    void Stop();

    void SetMusicOn(bool bSet);
    void SetSfxOn(bool bSet);
    // The switches, under the names the settings page reads them by.
    bool MusicVolume() const { return isMusicOn; }
    bool SfxVolume() const { return isSfxOn; }

    // The first effect group with this name, or nullptr.
    const Sound* GetSoundByName(const std::string& name) const;

    AudioSource* music = nullptr;
    AudioSource* sfx = nullptr;
    bool isMusicOn = false;
    bool isSfxOn = false;
    std::vector<Sound> tracks;
    std::vector<Sound> sounds;
    std::string currentTrack;  // the last track asked for

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine MixBufferRoutine();
    Routine CrossFade(AudioClipPtr to);
    float MusicVolumeMax() const;

    AudioClipPtr PickClip(const std::vector<AudioClipPtr>& clips);

    SwitchStore switches;
    RoutineHandle crossFade;
    std::minstd_rand clipChooser;
};
