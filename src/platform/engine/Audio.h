#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

// A sound made piece by piece as it plays, so that it is never kept whole. It never ends: after
// the last sample of its clip it goes on with the first, with no seam between them.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Writes the next count samples.
    virtual void Read(int16_t* out, size_t count) = 0;
};

// A sound: mono 16-bit samples at 44100 Hz, kept whole or made as it plays. Shared, never changed
// once made.
struct AudioClip {
    static constexpr int frequency = 44100;
    std::string name;
    std::vector<int16_t> samples = {};  // the whole sound, when it is kept
    // When it is made as it plays: its length in samples, and a stream from its first sample.
    size_t streamedLength = 0;
    std::function<std::unique_ptr<AudioStream>()> openStream = nullptr;

    size_t frames() const { return openStream ? streamedLength : samples.size(); }
    float length() const { return static_cast<float>(frames()) / frequency; }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Where sound goes: the backend installed now. A voice is one clip sounding; 0 names no voice.
// A new engine starts with a fresh null output; a window backend installs its own after that.
class AudioOutput {
public:
    using Voice = uint64_t;

    virtual ~AudioOutput() = default;
    // Starts clip at volume (0 to 1). A looping voice sounds until stopped, a one-shot to its end.
    // 0 when nothing could be started.
    virtual Voice Play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // False once the voice was stopped or, for a one-shot, has played to its end.
    virtual bool IsPlaying(Voice voice) const = 0;

    static void Install(std::shared_ptr<AudioOutput> output);
    static AudioOutput& current();
};

// The headless output: nothing is heard, every voice is recorded so that tests can see what
// played. Playback advances with the engine's real time, so a one-shot ends after its length.
class NullAudioOutput : public AudioOutput {
public:
    struct Record {
        std::string clip;
        float volume = 0;
        bool loop = false;
        double startedAt = 0;  // Time::realtimeSinceStartup when started
        float length = 0;
        bool stopped = false;
    };

    Voice Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;

    // Every voice started, oldest first; voice n is voices()[n - 1].
    const std::vector<Record>& voices() const { return records; }
    int StartedCount(const std::string& clip) const;
    // The newest voice of that clip still sounding, or nullptr.
    const Record* Sounding(const std::string& clip) const;

    // The null output installed now, or nullptr when a backend has put its own in place.
    static NullAudioOutput* installed();

private:
    Record* Find(Voice voice);
    const Record* Find(Voice voice) const;
    bool Sounds(const Record& record) const;
    std::vector<Record> records;
};

// Plays clips on the installed output: one clip at a time with Play, any number of overlapping
// one-shots with PlayOneShot. Volume and mute apply at once to everything the source plays.
class AudioSource : public Component {
public:
    const AudioClipPtr& clip() const { return currentClip; }
    // A different clip stops the one that Play started.
    void SetClip(AudioClipPtr newClip);
    // Starts the clip from its beginning (again, if it sounds); nothing without a clip.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays clip once over whatever sounds, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    // The clip or a one-shot still sounds.
    bool isPlaying() const;

    float volume() const { return sourceVolume; }
    void SetVolume(float value);
    bool mute() const { return muted; }
    void SetMute(bool value);
    bool loop = false;

protected:
    void OnDisable() override { Stop(); }

private:
    struct OneShot {
        AudioOutput::Voice voice;
        float volumeScale;
    };
    float Level(float scale) const;
    void ApplyVolume();
    void ForgetFinished();

    AudioClipPtr currentClip;
    AudioOutput::Voice clipVoice = 0;
    std::vector<OneShot> oneShots;
    float sourceVolume = 1;
    bool muted = false;
};
