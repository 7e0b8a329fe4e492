#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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

// Samples as levels in [-1, 1].
float Level(int16_t sample) {
    return static_cast<float>(sample) / 32767;
}
float Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return Level(static_cast<int16_t>(peak));
}

// A stream's next samples, read in pieces of the given sizes in turn.
std::vector<int16_t> Read(AudioStream& stream, size_t count, const std::vector<size_t>& pieces = {4096}) {
    std::vector<int16_t> out(count);
    for (size_t done = 0, i = 0; done < count; ++i) {
        const size_t n = std::min(pieces[i % pieces.size()], count - done);
        stream.Read(out.data() + done, n);
        done += n;
    }
    return out;
}

// Each effect's samples in one piece, made once for the whole file.
const std::vector<int16_t>& Whole(const AudioClip& effect) {
    static std::map<std::string, std::vector<int16_t>> made;
    auto it = made.find(effect.name);
    if (it == made.end())
        it = made.emplace(effect.name, Read(*effect.openStream(), effect.frames(), {effect.frames()})).first;
    return it->second;
}

// Each track twice round its loop, made once for the whole file.
const std::vector<int16_t>& TwiceRound(const AudioClip& track) {
    static std::map<std::string, std::vector<int16_t>> made;
    auto it = made.find(track.name);
    if (it == made.end()) it = made.emplace(track.name, Read(*track.openStream(), 2 * track.frames())).first;
    return it->second;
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
    std::set<std::vector<int16_t>> distinct;
    for (const char* name : effectNames) {
        const AudioAssistant::Sound* sound = audio->GetSoundByName(name);
        ASSERT_TRUE(sound && !sound->clips.empty()) << name;
        distinct.insert(Whole(*sound->clips.front()));
        AudioAssistant::Shot(name);
        EXPECT_TRUE(NullAudioOutput::installed()->Sounding(name)) << name;
    }
    EXPECT_EQ(distinct.size(), std::size(effectNames));
}

TEST_F(SoundBankTest, EffectsAreShortSoftAndStartAndEndInSilence) {
    for (const auto& sound : Effects()) {
        const AudioClip& clip = *sound.clips.front();
        ASSERT_TRUE(clip.openStream) << clip.name;  // made as it plays, never kept whole
        EXPECT_TRUE(clip.samples.empty()) << clip.name;
        const std::vector<int16_t>& samples = Whole(clip);
        EXPECT_LE(clip.length(), 2.0f) << clip.name;
        EXPECT_GT(clip.length(), 0.05f) << clip.name;
        const float peak = Peak(samples);
        EXPECT_LE(peak, 0.9f) << clip.name;  // headroom: effects overlap
        EXPECT_GT(peak, 0.3f) << clip.name;
        // Nothing cut off at the end: the last 5 ms have already died away.
        EXPECT_LT(std::abs(Level(samples.front())), 1e-3f) << clip.name;
        const std::vector<int16_t> tail(samples.end() - AudioClip::frequency / 200, samples.end());
        EXPECT_LT(Peak(tail), 0.01f) << clip.name;
    }
}

TEST_F(SoundBankTest, MusicTracksLoopWithoutAClick) {
    std::set<std::string> names;
    for (const auto& track : Tracks()) {
        names.insert(track.name);
        const AudioClip& clip = *track.clips.front();
        ASSERT_TRUE(clip.openStream) << track.name;  // made as it plays, never kept whole
        EXPECT_TRUE(clip.samples.empty()) << track.name;
        EXPECT_GE(clip.length(), 20.0f) << track.name;
        EXPECT_LE(clip.length(), 40.0f) << track.name;
        const std::vector<int16_t>& twice = TwiceRound(clip);
        const std::vector<int16_t> s(twice.begin(), twice.begin() + static_cast<ptrdiff_t>(clip.frames()));
        // The loudest sample sits at the track's level, 0.8 of full scale: none is clipped.
        EXPECT_EQ(Peak(s), Level(26214)) << track.name;
        // Across the seam the wave moves no more than between two neighbouring samples of its body.
        float largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(Level(s[i]) - Level(s[i - 1])));
        const float seam = std::abs(Level(s.front()) - Level(s.back()));
        EXPECT_LT(seam, 0.03f) << track.name;
        EXPECT_LT(seam, largestStep) << track.name;
        // Silence at the seam would be a gap: the loop goes on sounding through it.
        EXPECT_GT(std::abs(Level(s.front())) + std::abs(Level(s.back())), 1e-4f) << track.name;
        // The second time round is the first again, sample for sample.
        EXPECT_TRUE(std::equal(s.begin(), s.end(), twice.begin() + static_cast<ptrdiff_t>(s.size())))
            << track.name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"Main", "Field", "Win"}));
}

// Pieces of every size the sound device might ask for, and odd ones that cut notes anywhere.
const std::vector<std::vector<size_t>> cuts = {{7, 256, 1, 1000}, {4097}, {1024, 3}};

TEST_F(SoundBankTest, EffectsMadeInPiecesAreTheSameAsMadeInOneGo) {
    for (const auto& sound : Effects()) {
        const AudioClip& clip = *sound.clips.front();
        const std::vector<int16_t>& whole = Whole(clip);
        for (const std::vector<size_t>& pieces : cuts) {
            // Read on past the end, where a stream starts again from the first sample.
            const std::vector<int16_t> cut = Read(*clip.openStream(), 2 * clip.frames() + 1, pieces);
            EXPECT_TRUE(std::equal(whole.begin(), whole.end(), cut.begin()))
                << clip.name << " in pieces of " << pieces.front();
            EXPECT_TRUE(
                std::equal(whole.begin(), whole.end(), cut.begin() + static_cast<ptrdiff_t>(whole.size())))
                << clip.name << " the second time";
            EXPECT_EQ(cut.back(), whole.front()) << clip.name;
        }
    }
}

TEST_F(SoundBankTest, MusicMadeInPiecesIsTheSameAsMadeInOneGo) {
    for (const auto& track : Tracks()) {
        const AudioClip& clip = *track.clips.front();
        // Through the first seam and a little beyond.
        const size_t count = clip.frames() + AudioClip::frequency;
        const std::vector<int16_t>& whole = TwiceRound(clip);
        for (const std::vector<size_t>& pieces : cuts) {
            const std::vector<int16_t> cut = Read(*clip.openStream(), count, pieces);
            EXPECT_TRUE(std::equal(cut.begin(), cut.end(), whole.begin()))
                << track.name << " in pieces of " << pieces.front();
        }
    }
}

TEST_F(SoundBankTest, SoundsAreTheSameEveryRun) {
    const auto again = SoundBank::Effects();
    ASSERT_EQ(again.size(), Effects().size());
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(Read(*again[i].clips.front()->openStream(), again[i].clips.front()->frames()),
                  Whole(*Effects()[i].clips.front()));
    const auto tracks = SoundBank::Tracks();
    const std::vector<int16_t> first =
        Read(*tracks.front().clips.front()->openStream(), 5 * AudioClip::frequency);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), TwiceRound(*Tracks().front().clips.front()).begin()));
}
