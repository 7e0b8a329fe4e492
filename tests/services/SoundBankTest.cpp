#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "EngineFixture.h"
#include "services/SoundBank.h"
#include "utils/ProjectParameters.h"

namespace {
// Made once for the whole file: it is the same every time.
const std::vector<AudioAssistant::Sound>& Effects() {
    static const auto effects = SoundBank::Effects();
    return effects;
}
const std::vector<AudioAssistant::Sound>& Tracks() {
    static const auto tracks = SoundBank::Tracks();
    return tracks;
}

float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

const char* const effectNames[] = {
    "UIButton",       "TouchTile",
    "RemoveTiles",    "Shuffle",
    "TimeWarrning",   "YouWin",
    "YouWinVoice",    "YouWinFire",
    "YouLose",        "YouLoseVoice",
    "GoldCoins",      "Buy",
    "Stamp",          "RainbowHeartCreate",
    "DailySpinBonus", "MissionClear",
    "Deco_cannon",    "Deco_explosion",
    "Deco_end",       "Locked",
};
}  // namespace

class SoundBankTest : public EngineTest {};

TEST_F(SoundBankTest, EveryEffectTheGamePlaysHasASoundOfItsOwn) {
    GameObject::Create("Parameters")->AddComponent<ProjectParameters>();
    GameObject* object = GameObject::Create("Audio");
    object->AddComponent<AudioSource>();
    object->AddComponent<AudioSource>();
    auto* audio = object->AddComponent<AudioAssistant>(
        AudioAssistant::Options{.tracks = {}, .sounds = Effects(), .switches = {}});
    std::set<std::vector<float>> distinct;
    for (const char* name : effectNames) {
        const AudioAssistant::Sound* sound = audio->GetSoundByName(name);
        ASSERT_TRUE(sound && !sound->clips.empty()) << name;
        distinct.insert(sound->clips.front()->samples);
        AudioAssistant::Shot(name);
        EXPECT_TRUE(NullAudioOutput::installed()->Sounding(name)) << name;
    }
    EXPECT_EQ(distinct.size(), std::size(effectNames));
}

TEST_F(SoundBankTest, EffectsAreShortSoftAndStartAndEndInSilence) {
    for (const auto& sound : Effects()) {
        const AudioClip& clip = *sound.clips.front();
        EXPECT_LE(clip.length(), 2.0f) << clip.name;
        EXPECT_GT(clip.length(), 0.05f) << clip.name;
        const float peak = Peak(clip.samples);
        EXPECT_LE(peak, 0.9f) << clip.name;  // headroom: effects overlap
        EXPECT_GT(peak, 0.3f) << clip.name;
        // Nothing cut off at the end: the last 5 ms have already died away.
        EXPECT_LT(std::abs(clip.samples.front()), 1e-3f) << clip.name;
        const std::vector<float> tail(clip.samples.end() - AudioClip::frequency / 200, clip.samples.end());
        EXPECT_LT(Peak(tail), 0.01f) << clip.name;
    }
}

TEST_F(SoundBankTest, MusicTracksLoopWithoutAClick) {
    std::set<std::string> names;
    for (const auto& track : Tracks()) {
        names.insert(track.name);
        const AudioClip& clip = *track.clips.front();
        EXPECT_GE(clip.length(), 20.0f) << track.name;
        EXPECT_LE(clip.length(), 40.0f) << track.name;
        EXPECT_LE(Peak(clip.samples), 1.0f) << track.name;
        // Across the seam the wave moves no more than between two neighbouring samples of its body.
        const std::vector<float>& s = clip.samples;
        float largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        const float seam = std::abs(s.front() - s.back());
        EXPECT_LT(seam, 0.03f) << track.name;
        EXPECT_LT(seam, largestStep) << track.name;
        // Silence at the seam would be a gap: the loop goes on sounding through it.
        EXPECT_GT(std::abs(s.front()) + std::abs(s.back()), 1e-4f) << track.name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"Main", "Field", "Win"}));
}

TEST_F(SoundBankTest, SoundsAreTheSameEveryRun) {
    const auto again = SoundBank::Effects();
    ASSERT_EQ(again.size(), Effects().size());
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].clips.front()->samples, Effects()[i].clips.front()->samples);
    EXPECT_EQ(SoundBank::Tracks().front().clips.front()->samples, Tracks().front().clips.front()->samples);
}
