/*
 * Checks the easing curves and how tweens and sequences run over time, loop, complete and end with
 * their owner. A test starts a tween, runs a number of frames of 1/60 s or a stretch of time, and
 * compares the animated value with the one worked out by hand.
 */
#include "EngineFixture.h"
#include "platform/engine/Easing.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"

namespace {

class TweenTest : public EngineTest {
protected:
    GameObject* o = GameObject::Create("o");
};

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the numeric values up to InOutBounce, so a new ease is covered only if it is declared
    // before that one.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1), 1) << e;
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
}

TEST_F(TweenTest, MoveTakesItsDurationAndCompletesOnce) {
    int completions = 0;
    auto t = DOLocalMove(o->transform, {6, 0}, 0.5f);
    t->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    run.RunFrames(15);  // 0.25 s
    // Half of the 0.5 s has passed, and a linear move to 6 is then at 3.
    EXPECT_NEAR(o->transform.localPosition.x, 3, 1e-3);
    run.RunFrames(15);
    EXPECT_FLOAT_EQ(o->transform.localPosition.x, 6);
    EXPECT_FALSE(t->IsActive());
    // Frames after the end would show a second call of the callback.
    run.RunFrames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RealtimeTweensIgnoreTheTimeScale) {
    Time::timeScale = 0;
    DOScale(o->transform, 2.f, 0.2f)->SetRealtime();
    auto frozen = DOLocalMove(o->transform, {1, 0}, 0.2f);
    run.RunFor(0.3f);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 2);
    EXPECT_FLOAT_EQ(o->transform.localPosition.x, 0);
    EXPECT_TRUE(frozen->IsActive());
}

TEST_F(TweenTest, LoopsCarryLeftoverTimeAndYoyoReturns) {
    float value = 0;
    auto t = Tweens::Float(0, 1, 0.1f, [&](float v) { value = v; });
    t->SetEase(Ease::Linear).SetLoops(4, LoopType::Yoyo);
    // Exactly four loops of 0.1 s, 0 to 1 to 0 to 1 to 0. Time lost at a turn would leave the
    // tween active and short of its end.
    run.RunFor(0.4f);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FLOAT_EQ(value, 0);

    float inc = 0;
    auto i = Tweens::Float(0, 1, 0.1f, [&](float v) { inc = v; });
    // Each loop starts from the end of the last, so three loops from 0 to 1 reach 3.
    i->SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    run.RunFor(0.3f);
    EXPECT_FLOAT_EQ(inc, 3);
}

TEST_F(TweenTest, SequenceAppendsJoinsAndCallsBack) {
    bool called = false;
    auto seq = Sequence::Create(o);
    // The move and the joined scale share 0 to 0.2 s, the callback comes at 0.2 s and the second
    // move takes the rest up to 0.4 s.
    seq->Append(DOLocalMove(o->transform, {1, 0}, 0.2f))
        .Join(DOScale(o->transform, 3.f, 0.2f))
        .AppendCallback([&] { called = true; })
        .Append(DOLocalMove(o->transform, {1, 5}, 0.2f));
    EXPECT_FLOAT_EQ(seq->Duration(), 0.4f);
    run.RunFor(0.25f);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 3);
    run.RunFor(0.2f);
    EXPECT_FLOAT_EQ(o->transform.localPosition.y, 5);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, TweensOfOneValueInASequenceTakeTurns) {
    auto up = DOScale(o->transform, 2, 0.5f);
    auto down = DOScale(o->transform, 0, 0.5f);
    up->SetEase(Ease::Linear);
    down->SetEase(Ease::Linear);
    Sequence::Create(o)->Append(up).Append(down);
    run.RunFrames(30);  // the swell ran alone, not held back by the shrink waiting its turn
    EXPECT_NEAR(o->transform.localScale.x, 2, 0.05f);
    run.RunFrames(15);  // and the shrink starts from where the swell ended
    // 15 frames are half of the shrink's 0.5 s, so from 2 to 0 it stands at 1.
    EXPECT_NEAR(o->transform.localScale.x, 1, 0.05f);
    run.RunFrames(20);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 0);
}

TEST_F(TweenTest, ShakeReturnsToItsStartAndOwnerDeathKills) {
    o->transform.localPosition = {2, 2};
    DOShakePosition(o->transform, 0.3f, 0.5f);
    run.RunFrames(5);
    EXPECT_NE(o->transform.localPosition, (Vector3{2, 2}));
    run.RunFor(0.3f);
    EXPECT_EQ(o->transform.localPosition, (Vector3{2, 2}));

    // The move would take 1 s, so after a single frame only the death of its owner can have ended
    // it.
    auto t = DOLocalMove(o->transform, {9, 9}, 1);
    GameObject::Destroy(o);
    run.RunFrames(1);
    EXPECT_FALSE(t->IsActive());
}

}  // namespace
