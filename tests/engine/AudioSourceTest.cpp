#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Audio.h"

namespace {
AudioClipPtr Clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(
        AudioClip{name, std::vector<int16_t>(static_cast<size_t>(seconds * AudioClip::frequency), 3277)});
}

class AudioSourceTest : public EngineTest {
protected:
    GameObject* holder = GameObject::Create("Speaker");
    AudioSource* source = holder->AddComponent<AudioSource>();
    NullAudioOutput& output = *NullAudioOutput::installed();
};
}  // namespace

TEST_F(AudioSourceTest, OneShotSoundsForItsLengthAndOverlaps) {
    source->PlayOneShot(Clip("pop", 0.5f));
    run.RunFor(0.25f);
    source->PlayOneShot(Clip("ping", 0.5f), 0.5f);
    EXPECT_TRUE(output.Sounding("pop"));
    EXPECT_FLOAT_EQ(output.Sounding("ping")->volume, 0.5f);
    run.RunFor(0.3f);
    EXPECT_FALSE(output.Sounding("pop"));
    EXPECT_TRUE(source->isPlaying());
    run.RunFor(0.3f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStoppedAndStopSilencesOneShotsToo) {
    source->loop = true;
    source->SetClip(Clip("song", 1));
    source->Play();
    source->PlayOneShot(Clip("pop", 5));
    run.RunFor(3);
    EXPECT_TRUE(output.Sounding("song"));
    source->Stop();
    EXPECT_FALSE(output.Sounding("song"));
    EXPECT_FALSE(output.Sounding("pop"));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NewClipStopsTheOldAndPlayRestarts) {
    source->loop = true;
    source->SetClip(Clip("first", 1));
    source->Play();
    source->SetClip(Clip("second", 1));
    EXPECT_FALSE(output.Sounding("first"));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->Play();  // again from the start: one voice, not two
    EXPECT_EQ(output.StartedCount("second"), 2);
    EXPECT_EQ(output.voices()[0].stopped, true);
    EXPECT_TRUE(output.Sounding("second"));
}

TEST_F(AudioSourceTest, VolumeAndMuteReachEverythingPlayingAtOnce) {
    source->loop = true;
    source->SetClip(Clip("song", 1));
    source->Play();
    source->PlayOneShot(Clip("pop", 1), 0.5f);
    source->SetVolume(0.6f);
    EXPECT_FLOAT_EQ(output.Sounding("song")->volume, 0.6f);
    EXPECT_FLOAT_EQ(output.Sounding("pop")->volume, 0.3f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(output.Sounding("song")->volume, 0);
    EXPECT_FLOAT_EQ(output.Sounding("pop")->volume, 0);
    EXPECT_TRUE(source->isPlaying());  // muted, not stopped
    source->SetMute(false);
    EXPECT_FLOAT_EQ(output.Sounding("song")->volume, 0.6f);
}

TEST_F(AudioSourceTest, NothingToPlayStartsNothing) {
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(output.voices().empty());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectSilencesIt) {
    source->loop = true;
    source->SetClip(Clip("song", 1));
    source->Play();
    holder->SetActive(false);
    EXPECT_FALSE(output.Sounding("song"));

    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<AudioSource>();
    second->PlayOneShot(Clip("pop", 5));
    GameObject::Destroy(other);
    run.RunFrames(1);
    EXPECT_FALSE(output.Sounding("pop"));
}
