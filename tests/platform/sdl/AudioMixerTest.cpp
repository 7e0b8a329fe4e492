#include "platform/sdl/AudioMixer.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {
// 5 ms at 44100 Hz: the longest a ramp takes.
constexpr size_t ramp = 221;

AudioClipPtr Kept(std::vector<int16_t> samples) {
    return std::make_shared<AudioClip>(AudioClip{.name = "kept", .samples = std::move(samples)});
}

// Counts up from 0; every clip it plays for reads from the one counter, so a test sees how much
// was read.
class Counter : public AudioStream {
public:
    explicit Counter(int16_t* next) : next(next) {}
    void Read(int16_t* out, size_t count) override {
        for (size_t i = 0; i < count; ++i) out[i] = (*next)++;
    }

private:
    int16_t* next;
};

AudioClipPtr Streamed(size_t length, int16_t* counter) {
    return std::make_shared<AudioClip>(
        AudioClip{.name = "streamed", .samples = {}, .streamedLength = length, .openStream = [counter] {
                      return std::make_unique<Counter>(counter);
                  }});
}

// The left side of the next frames; each right sample is checked to be the same.
std::vector<int16_t> Mix(AudioMixer& mixer, size_t frames) {
    std::vector<int16_t> stereo(frames * AudioMixer::deviceChannels);
    mixer.Mix(stereo.data(), frames);
    std::vector<int16_t> left(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = stereo[2 * i];
        EXPECT_EQ(stereo[2 * i + 1], left[i]) << "frame " << i;
    }
    return left;
}
}  // namespace

TEST(AudioMixerTest, AVoiceRisesToItsVolumeAndFollowsItsChanges) {
    AudioMixer mixer;
    const AudioMixer::Voice voice = mixer.Play(Kept(std::vector<int16_t>(44100, 10000)), 0.5f, false);
    ASSERT_NE(voice, 0u);
    std::vector<int16_t> out = Mix(mixer, 1000);
    EXPECT_LT(out[0], 100);  // no click: it starts from silence
    EXPECT_TRUE(std::is_sorted(out.begin(), out.begin() + ramp));
    EXPECT_EQ(out[ramp], 5000);
    EXPECT_EQ(out[999], 5000);
    // Muted it falls silent but goes on playing; turned up it rises again.
    struct Step {
        float volume;
        int16_t settled;
    };
    for (const Step& step : {Step{0, 0}, Step{1, 10000}, Step{0.25f, 2500}}) {
        mixer.SetVolume(voice, step.volume);
        out = Mix(mixer, 2 * ramp);
        EXPECT_NE(out.front(), step.settled) << step.volume;  // ramped, not jumped
        EXPECT_EQ(out.back(), step.settled) << step.volume;
        EXPECT_TRUE(mixer.IsPlaying(voice));
    }
}

TEST(AudioMixerTest, AOneShotEndsAndALoopGoesRoundWithoutASeam) {
    std::vector<int16_t> wave(100);
    std::iota(wave.begin(), wave.end(), int16_t{-50});
    for (const bool loop : {false, true}) {
        AudioMixer mixer;
        const AudioMixer::Voice voice = mixer.Play(Kept(wave), 1, loop);
        const std::vector<int16_t> out = Mix(mixer, 1000);
        for (size_t i = ramp; i < out.size(); ++i) {
            const int16_t expected = loop || i < wave.size() ? wave[i % wave.size()] : 0;
            ASSERT_EQ(out[i], expected) << "loop " << loop << ", frame " << i;
        }
        EXPECT_EQ(mixer.IsPlaying(voice), loop);
    }
}

TEST(AudioMixerTest, AStreamedClipIsReadAsItPlays) {
    int16_t counter = 0;
    AudioMixer mixer;
    const AudioClipPtr clip = Streamed(300, &counter);
    const AudioMixer::Voice once = mixer.Play(clip, 1, false);
    std::vector<int16_t> out = Mix(mixer, 1000);
    EXPECT_EQ(counter, 300);  // read exactly to its end, in pieces
    EXPECT_EQ(out[299], 299);
    EXPECT_EQ(out[300], 0);
    EXPECT_FALSE(mixer.IsPlaying(once));
    // A looping stream carries on by itself past its length.
    counter = 0;
    const AudioMixer::Voice looping = mixer.Play(clip, 1, true);
    out = Mix(mixer, 1000);
    EXPECT_EQ(counter, 1000);
    EXPECT_EQ(out[999], 999);
    EXPECT_TRUE(mixer.IsPlaying(looping));
}

TEST(AudioMixerTest, AStoppedVoiceFadesOutAndGivesUpItsChannel) {
    AudioMixer mixer;
    const AudioClipPtr effect = Kept(std::vector<int16_t>(44100, 20000));
    const AudioMixer::Voice music = mixer.Play(Kept(std::vector<int16_t>(44100, 100)), 1, true);
    std::vector<AudioMixer::Voice> effects;
    for (int i = 0; i < AudioMixer::channelCount; ++i) effects.push_back(mixer.Play(effect, 1, false));
    // The music keeps its own channel: the sixteenth effect finds none.
    EXPECT_NE(effects[AudioMixer::channelCount - 2], 0u);
    EXPECT_EQ(effects.back(), 0u);
    std::vector<int16_t> out = Mix(mixer, 2 * ramp);
    EXPECT_EQ(out.back(), 32767);  // fifteen loud effects clip instead of wrapping round

    for (AudioMixer::Voice voice : effects) mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(effects.front()));  // stopped at once
    EXPECT_EQ(mixer.Play(effect, 1, false), 0u);     // while they fade, their channels are busy
    out = Mix(mixer, 2 * ramp);
    EXPECT_GT(out[ramp / 2], 100);
    EXPECT_EQ(out[ramp], 100);  // faded within 5 ms; the music plays on
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_NE(mixer.Play(effect, 1, false), 0u);
    mixer.Stop(0);  // no voice: nothing
}
