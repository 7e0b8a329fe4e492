#include "SceneFixture.h"
#include "board/BoardFixture.h"
#include "platform/engine/ParticleSystem.h"
#include "play_ui/Effects.h"
#include "play_ui/UIEffects.h"
#include "screens/UIAssistant.h"

namespace {

constexpr int A = 0, B = 1;

class Effects : public BoardTest {
protected:
    static std::vector<ParticleSystem*> Bursts() {
        return Slot::boxfolder->GetComponentsInChildren<ParticleSystem>();
    }
};

TEST_F(Effects, AClearSwellsTheTilesAndBurstsThemInTheirPicturesColourWithinTheClearingTime) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A, B}));
    Slot* first = Tile(0, 0, 0);
    Color picture = first->image->sprite->picture->MainColor();
    for (int x = 0; x < 3; ++x) Tap(Tile(0, x, 0));
    ASSERT_TRUE(run.RunUntil([first] { return first->status == Slot::Status::Destroying; }, 2));
    const float rest = first->transform().localScale.x;
    float largest = rest;
    const float clearing = ProjectParameters::main->speed_slot_remove;
    int frames = 0;
    while (Slot::all.Get(int3(0, 0, 0)) == first && frames < 120) {
        largest = std::max(largest, first->transform().localScale.x);
        run.RunFrames(1);
        ++frames;
    }
    EXPECT_GT(largest, rest * 1.2f);  // it pops before it goes
    EXPECT_LE(frames, static_cast<int>(clearing * 60) + 2);
    auto bursts = Bursts();
    ASSERT_EQ(bursts.size(), 3u);
    for (ParticleSystem* burst : bursts) {
        EXPECT_GT(burst->particleCount(), 10);
        Color c = burst->settings.endColor;
        float most = std::max({picture.r, picture.g, picture.b});
        EXPECT_NEAR(c.r, picture.r / most, 0.02f);
        EXPECT_NEAR(c.g, picture.g / most, 0.02f);
    }
    run.RunFor(1);
    EXPECT_TRUE(Bursts().empty());  // each removed itself after its particles' lives
    EXPECT_EQ(Slot::all.size(), 1u);
}

TEST_F(Effects, ABoosterBubbleEndsWhetherItsTargetIsThereOrNot) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A}));
    GameObject* barTarget = UIEffects::targetBooster;
    ASSERT_NE(barTarget, nullptr);
    struct Case {
        const char* name;
        int count;
        bool countShown;
        int targetState;  // 0 there, 1 hidden, 2 none
    } cases[] = {{"to the bar", 1, false, 0}, {"bar hidden", 50, true, 1}, {"no bar", 3, true, 2}};
    for (const Case& c : cases) {
        barTarget->SetActive(c.targetState != 1);
        UIEffects::targetBooster = c.targetState == 2 ? nullptr : barTarget;
        GameObject* bubble = BoosterBubble::Bubbling(Tile(0, 1, 0)->gameObject, "hint", c.count);
        ASSERT_NE(bubble, nullptr) << c.name;
        auto* effect = bubble->GetComponent<BoosterBubble>();
        run.RunFrames(2);
        EXPECT_EQ(effect->txtCount->gameObject->activeSelf(), c.countShown) << c.name;
        if (c.countShown) {
            EXPECT_EQ(effect->txtCount->text, "x" + std::to_string(c.count));
        }
        EXPECT_TRUE(effect->items->Find("hint")->activeSelf());
        EXPECT_FALSE(effect->items->Find("redo")->activeSelf());
        bool gone = run.RunUntil(
            [] { return UIEffects::uiSlot->GetComponentsInChildren<BoosterBubble>(true).empty(); }, 3);
        EXPECT_TRUE(gone) << c.name;
    }
}

TEST_F(Effects, TheWinPageFiresItsRocketsOnceThePageHasSettled) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A}));
    for (int x = 0; x < 3; ++x) Tap(Tile(0, x, 0));
    ASSERT_TRUE(run.RunUntil([] { return TestScene().pages->CurrentPage == "YouWin"; }, 3));
    auto* sky = GameObject::FindInScene("YouWin")->Find("Fireworks")->GetComponent<ShotFirework>();
    ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 1));
    ASSERT_TRUE(run.RunUntil([sky] { return sky->rockets.back()->particleCount() > 0; }, 3));
    for (ParticleSystem* rocket : sky->rockets) EXPECT_EQ(rocket->settings.blend, BlendMode::Additive);
    run.RunFor(3);
    for (ParticleSystem* rocket : sky->rockets) EXPECT_FALSE(rocket->IsAlive());  // and then the page rests
}

TEST_F(Effects, ALightningFollowsItsEndsAndFadesOutWhenOneGoes) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, A}));
    Lightning* bolt = Lightning::CreateLightning(3, Tile(0, 0, 0)->gameObject, Tile(0, 2, 0)->gameObject,
                                                 Color::Hex(0x9FE8FF));
    ASSERT_NE(bolt, nullptr);
    run.RunFrames(2);
    ASSERT_EQ(bolt->line->positions.size(), 5u);
    EXPECT_EQ(bolt->line->positions.front(), Tile(0, 0, 0)->transform().position());
    EXPECT_EQ(bolt->line->positions.back(), Tile(0, 2, 0)->transform().position());
    Tile(0, 2, 0)->gameObject->SetActive(false);
    EXPECT_TRUE(
        run.RunUntil([] { return Slot::folder->GetComponentsInChildren<Lightning>(true).empty(); }, 1));
}

TEST_F(Effects, ACrackSizesItsShardsByTheCoverAndLeavesThemToFlyOut) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A}));
    for (auto [skin, scale] : {std::pair{"ice_1", 0.5f}, std::pair{"rock_2", 0.3f}}) {
        CrashBubble::Bubbling(skin, Tile(0, 0, 0)->gameObject);
        run.RunFrames(2);
        auto shards = Slot::folder->GetComponentsInChildren<ParticleSystem>();
        ASSERT_EQ(shards.size(), 1u);
        EXPECT_FLOAT_EQ(shards[0]->transform().localScale.x, scale);
        EXPECT_EQ(shards[0]->GetComponent<CrashBubble>(), nullptr);  // the crack itself is gone
        run.RunFor(1);
        EXPECT_TRUE(Slot::folder->GetComponentsInChildren<ParticleSystem>().empty());
    }
}

}  // namespace
