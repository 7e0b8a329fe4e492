/*
 * Checks how AudioAssistant starts, fades and stops sound by looking at what reaches
 * NullAudioOutput, so nothing has to be heard. Build makes a small scene whose switches are kept
 * in the fixture: GetBool reads the stored map, SetBool changes it and logs each write. Tests then
 * call the assistant, let engine time pass through run, and count started clips or read the volume
 * of a sounding one. Stored switches have to be in place before Build, because they are read while
 * the assistant is being added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "screens/ButtonSound.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "utils/ProjectParameters.h"

namespace {
// A clip of constant level: every sample is 3277, about a tenth of the 16-bit maximum. Its length
// in samples is seconds times AudioClip::frequency, cut down to a whole number.
AudioClipPtr Clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(
        AudioClip{name, std::vector<int16_t>(static_cast<size_t>(seconds * AudioClip::frequency), 3277)});
}

// The smallest scene with sound: the settings record and the audio object with its two sources.
class AudioTest : public EngineTest {
protected:
    std::map<std::string, bool> stored;
    // Writes in call order with repeats kept, so a needless write shows here even when it leaves
    // the stored map unchanged.
    std::vector<std::pair<std::string, bool>> writes;
    // Bound while the fixture is constructed, so an output has to be installed by the time the
    // EngineTest base is ready.
    NullAudioOutput& output = *NullAudioOutput::installed();

    // Returns the assistant; its switch callbacks capture the fixture and must not be called after
    // the test ends. "Empty" is a known name with no clips, unlike a name missing from the list.
    AudioAssistant* Build() {
        GameObject::Create("Parameters")->AddComponent<ProjectParameters>();
        GameObject* audio = GameObject::Create("Audio");
        audio->AddComponent<AudioSource>();
        audio->AddComponent<AudioSource>();
        return audio->AddComponent<AudioAssistant>(AudioAssistant::Options{
            .tracks = {{"Main", {Clip("main-theme", 20)}}, {"Field", {Clip("field-theme", 20)}}},
            .sounds = {{"TouchTile", {Clip("tap", 0.2f)}},
                       {"UIButton", {Clip("click", 0.1f)}},
                       {"Empty", {}}},
            .switches = {.GetBool =
                             [this](const std::string& key, bool fallback) {
                                 // A lookup with find, as operator[] would insert false for a
                                 // missing key and hide that nothing was stored.
                                 auto it = stored.find(key);
                                 return it == stored.end() ? fallback : it->second;
                             },
                         .SetBool =
                             [this](const std::string& key, bool value) {
                                 stored[key] = value;
                                 writes.emplace_back(key, value);
                             }}});
    }

    // The music as heard: the volume of the track sounding now, 0 when none.
    float Heard(const std::string& clip) const {
        // A track sounding at volume 0 also gives 0 here, so tests that need to know whether it
        // plays ask Sounding itself.
        const NullAudioOutput::Record* r = output.Sounding(clip);
        return r ? r->volume : 0.0f;
    }
};
}  // namespace

TEST_F(AudioTest, AnEffectStartsOncePerWindow) {
    Build();
    run.RunFrames(1);
    for (int i = 0; i < 3; ++i) AudioAssistant::Shot("TouchTile");
    AudioAssistant::Shot("UIButton");  // another name in the same frame plays too
    EXPECT_EQ(output.StartedCount("tap"), 1);
    EXPECT_EQ(output.StartedCount("click"), 1);
    // By 0.15 s the window has to be open again although the 0.2 s clip has not run out: the limit
    // is on starts, not on the clip's length.
    run.RunFor(0.15f);
    AudioAssistant::Shot("TouchTile");
    EXPECT_EQ(output.StartedCount("tap"), 2);
    EXPECT_FLOAT_EQ(output.Sounding("tap")->volume, ProjectParameters::main->sfx_volume_max);
}

TEST_F(AudioTest, EffectsThatCannotPlayLeaveTheWindowEmpty) {
    AudioAssistant* audio = Build();
    AudioAssistant::Shot("NoSuchSound");
    AudioAssistant::Shot("Empty");
    audio->SetSfxOn(false);
    AudioAssistant::Shot("TouchTile");
    // A refused name left in mixBuffer would block the valid request made later in this same
    // frame.
    EXPECT_TRUE(AudioAssistant::mixBuffer.empty());
    EXPECT_TRUE(output.voices().empty());
    // Switched on again, the same frame's request plays: nothing had been held back.
    audio->SetSfxOn(true);
    AudioAssistant::Shot("TouchTile");
    EXPECT_EQ(output.StartedCount("tap"), 1);
}

// In the game a button of the pages clicks, and a page that names a soundtrack plays it.
TEST_F(AudioTest, ThePagesSoundThroughTheScenesAudio) {
    GameContext& game = BuildScene();
    SessionAssistant::main->TestMode = true;  // pages driven by the test, not by the start-up
    run.RunFrames(2);
    auto click = std::make_shared<AudioClip>(AudioClip{"click", std::vector<int16_t>(4410, 3277)});
    // One known clip replaces the scene's effects, so the click can be counted by the clip's name.
    game.audio->sounds = {{"UIButton", {click}}};
    game.pages->gameObject->GetComponentInChildren<ButtonSound>(true)->OnClick();
    EXPECT_EQ(output.StartedCount("click"), 1);
    ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 5));
    game.pages->ShowPage("YouWin");
    EXPECT_EQ(game.audio->currentTrack, "Win");
}

struct SwitchCase {
    std::map<std::string, bool> stored;
    // Compared with MusicVolume() and SfxVolume(), so true matches 1 and false matches 0.
    bool musicOn, sfxOn;
    std::vector<std::pair<std::string, bool>> writtenAtStart;
};

class AudioSwitchTest : public AudioTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(AudioSwitchTest, SwitchesAreReadAtStartAndWrittenBackWhenOn) {
    stored = GetParam().stored;
    AudioAssistant* audio = Build();
    EXPECT_EQ(audio->MusicVolume(), GetParam().musicOn);
    EXPECT_EQ(audio->SfxVolume(), GetParam().sfxOn);
    // The whole list is compared, so order and extra writes count. With music stored as off and
    // effects as on, the only entry is set_SFX true.
    EXPECT_EQ(writes, GetParam().writtenAtStart);
}

INSTANTIATE_TEST_SUITE_P(
    StoredSwitches, AudioSwitchTest,
    testing::Values(
        // First run: nothing stored, both on, both written.
        SwitchCase{{}, true, true, {{"set_Music", true}, {"set_SFX", true}}},
        SwitchCase{{{"set_Music", false}, {"set_SFX", true}}, false, true, {{"set_SFX", true}}},
        SwitchCase{{{"set_Music", true}, {"set_SFX", false}}, true, false, {{"set_Music", true}}},
        SwitchCase{{{"set_Music", false}, {"set_SFX", false}}, false, false, {}}));

TEST_F(AudioTest, ChangingASwitchStoresIt) {
    AudioAssistant* audio = Build();
    // With nothing stored, Build has already written both switches; those entries would spoil the
    // comparison below.
    writes.clear();
    audio->SetMusicOn(true);  // unchanged: nothing
    audio->SetSfxOn(false);
    audio->SetMusicOn(false);
    EXPECT_EQ(writes, (std::vector<std::pair<std::string, bool>>{{"set_SFX", false}, {"set_Music", false}}));
    EXPECT_FALSE(stored["set_SFX"]);
    EXPECT_FALSE(stored["set_Music"]);
}

TEST_F(AudioTest, MusicOffStopsAtOnceAndOnRestartsTheLastTrackAskedFor) {
    AudioAssistant* audio = Build();
    audio->PlayMusic("Main");
    run.RunFor(1);
    ASSERT_TRUE(output.Sounding("main-theme"));
    audio->SetMusicOn(false);
    // No frame has run since the switch, so the track must stop in the call itself and not through
    // a fade.
    EXPECT_FALSE(output.Sounding("main-theme"));
    // A page asking for a track while music is off only remembers it.
    audio->PlayMusic("Field");
    run.RunFor(1);
    EXPECT_FALSE(output.Sounding("field-theme"));
    EXPECT_EQ(audio->currentTrack, "Field");
    audio->SetMusicOn(true);
    EXPECT_TRUE(output.Sounding("field-theme"));
    run.RunFor(1);
    EXPECT_FLOAT_EQ(Heard("field-theme"), ProjectParameters::main->music_volume_max);
    EXPECT_FALSE(output.Sounding("main-theme"));
}

TEST_F(AudioTest, TrackChangeDipsThenJumpsBackToFullVolume) {
    AudioAssistant* audio = Build();
    const float max = ProjectParameters::main->music_volume_max;
    audio->PlayMusic("Main");
    run.RunFor(1);
    ASSERT_FLOAT_EQ(Heard("main-theme"), max);

    audio->PlayMusic("Field");
    EXPECT_FALSE(output.Sounding("main-theme"));  // the new track starts at once, inside the dip
    // Index 0 is read before any frame and index i after i frames, so an index times the frame
    // step is the time since the change.
    std::vector<float> heard{Heard("field-theme")};
    for (int frame = 0; frame < 60; ++frame) {
        run.RunFrames(1);
        heard.push_back(Heard("field-theme"));
    }
    EXPECT_NEAR(heard.front(), 0.3f * max, 1e-5f);
    // The first of equal minima is taken, which gives the earliest moment the dip reaches its
    // bottom.
    const auto lowest = std::min_element(heard.begin(), heard.end());
    const float step = HeadlessRunner::FrameStep;
    EXPECT_LT(*lowest, 0.02f * max);
    EXPECT_LE(static_cast<float>(lowest - heard.begin()) * step, 0.3f + step);
    EXPECT_TRUE(std::is_sorted(heard.begin(), lowest + 1, std::greater<float>()));  // down
    // Exact equality is meant: full volume has to be set to the maximum itself, not merely come
    // near it.
    const auto full = std::find(heard.begin(), heard.end(), max);
    // Has to stop the test on failure: with full at the end, the all_of below would pass over an
    // empty range.
    ASSERT_NE(full, heard.end());
    EXPECT_TRUE(std::is_sorted(lowest, full));  // up again
    EXPECT_LE(*(full - 1), 0.3f * max);         // up to 0.3 × maximum, then the jump
    EXPECT_LE(static_cast<float>(full - heard.begin()) * step, 0.6f + 3 * step);
    EXPECT_TRUE(std::all_of(full, heard.end(), [&](float v) { return v == max; }));
}

TEST_F(AudioTest, UnknownOrEmptyTrackStopsTheMusic) {
    for (const std::string name : {"NoSuchTrack", ""}) {
        AudioAssistant* audio = Build();
        audio->PlayMusic("Main");
        run.RunFor(1);
        audio->PlayMusic(name);
        run.RunFor(0.5f);
        EXPECT_FALSE(audio->music->isPlaying()) << name;
        // An unknown name is remembered as the current track, while an empty one leaves "Main" in
        // place.
        EXPECT_EQ(audio->currentTrack, name.empty() ? "Main" : name);
        GameObject::Destroy(audio->gameObject);
        run.RunFrames(1);
    }
}

TEST_F(AudioTest, AQuickSecondChangeIsNotUndoneByTheFirst) {
    AudioAssistant* audio = Build();
    audio->PlayMusic("Main");
    run.RunFor(1);
    audio->PlayMusic("Field");
    // The dip takes up to 0.3 s to reach its bottom, so at 0.1 s the first change is still fading.
    run.RunFor(0.1f);
    audio->PlayMusic("Main");
    run.RunFor(1);
    EXPECT_FLOAT_EQ(Heard("main-theme"), ProjectParameters::main->music_volume_max);
    // The first change's fade does not come back to put its track on again.
    EXPECT_EQ(output.StartedCount("field-theme"), 1);
    // "Main" starts once at the beginning and once on the way back from "Field".
    EXPECT_EQ(output.StartedCount("main-theme"), 2);
}

TEST_F(AudioTest, StoppingDuringADipKeepsTheMusicStopped) {
    // An advert stops the music; a change that was still fading must not bring it back.
    AudioAssistant* audio = Build();
    audio->PlayMusic("Main");
    run.RunFor(0.1f);
    audio->Stop();
    run.RunFor(1);
    EXPECT_FALSE(audio->music->isPlaying());
    // Stop leaves currentTrack as it was, so passing it back resumes the same music.
    audio->PlayMusic(audio->currentTrack);
    run.RunFor(1);
    EXPECT_FLOAT_EQ(Heard("main-theme"), ProjectParameters::main->music_volume_max);
}
