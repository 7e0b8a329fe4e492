/*
 * Builds a quest object with a group of sprite parts, plays a decoration animation on it and
 * measures when it ends, when each part starts and where the parts come to rest. Make has to come
 * first, because Play and FirstChanges work on the group, parts and animation it leaves in the
 * fixture. Both run the routine on a throwaway component and step the engine frame by frame. Times
 * are therefore exact only to about a frame, which is why the comparisons allow some tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "decoration/DecorationAnimation.h"
#include "decoration/DynamicDecoAnim.h"
#include "platform/engine/Clip.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace {

using Anim = DecorationAnimation::AnimType;
using Deco = DecorationAnimation::DecoType;

// Has no behaviour of its own; it only gives the routine a component to run on.
struct Player : Component {};

class DecorationAnimationTest : public EngineTest {
protected:
    GameObject* object = nullptr;
    GameObject* group = nullptr;
    DecorationAnimation* anim = nullptr;
    std::vector<SpriteRenderer*> parts;
    // Seconds from start to callback; negative as long as the callback has not come.
    float endedAt = -1;

    // Builds a new tree on each call and points the fixture at it. An earlier tree is not
    // destroyed here, so a test that wants it gone does that itself.
    void Make(Deco deco, Anim type, int count) {
        object = GameObject::Create("Quest_1000");
        group = GameObject::Create(deco == Deco::Messy ? "Quest_1000_Messy" : "Quest_1000_Repaired", object);
        parts.clear();
        for (int i = 0; i < count; ++i) {
            GameObject* part = GameObject::Create("Part" + std::to_string(i), group);
            // Parts stand side by side, one unit apart and one unit wide. The jump test counts on
            // these starting places.
            part->transform.localPosition = {static_cast<float>(i), 0, 0};
            auto* s = part->AddComponent<SpriteRenderer>();
            s->size = {1, 1};
            parts.push_back(s);
        }
        anim = object->AddComponent<DecorationAnimation>();
        anim->decoType = deco;
        anim->animType = type;
    }
    // Plays and steps until the callback, at most 30 s; the time from the start to the callback.
    float Play(float time, bool final = false) {
        endedAt = -1;
        const double start = Time::time;
        auto* player = GameObject::Create("Player")->AddComponent<Player>();
        player->StartRoutine(anim->Play(group, time, final,
                                        [this, start] { endedAt = static_cast<float>(Time::time - start); }));
        run.RunUntil([this] { return endedAt >= 0; }, 30);
        return endedAt;
    }
    // The seconds after the start at which part i first changes its alpha.
    std::vector<float> FirstChanges(float time, int count) {
        std::vector<float> first(static_cast<size_t>(count), -1);
        std::vector<float> rest;
        auto* player = GameObject::Create("Player")->AddComponent<Player>();
        const double start = Time::time;
        player->StartRoutine(anim->Play(group, time, false, {}));
        // Read after the routine is started but before a frame runs, so a value set right at the
        // start counts as the resting one and not as a change.
        for (SpriteRenderer* s : parts) rest.push_back(s->color.a);
        for (int frame = 0; frame < 240; ++frame) {
            run.RunFrames(1);
            for (int i = 0; i < count; ++i)
                if (first[static_cast<size_t>(i)] < 0 &&
                    std::fabs(parts[static_cast<size_t>(i)]->color.a - rest[static_cast<size_t>(i)]) > 1e-4f)
                    first[static_cast<size_t>(i)] = static_cast<float>(Time::time - start);
        }
        return first;
    }
};

// How long each type takes: parts after the first start one term apart (the last part first),
// and each part's own tweens decide how long it lasts.
TEST_F(DecorationAnimationTest, EachTypeTakesItsTime) {
    // With several parts the waits add up to the given time whatever their number, and the tweens
    // of the part that starts last come on top. Three parts at 0.6 s wait 0.2 s each, so the last
    // one starts at 0.6 s and ends at 1.2 s. A lone part does not wait.
    struct Case {
        const char* name;
        Deco deco;
        Anim type;
        int parts;
        float time;
        bool final;
        float seconds;
    } cases[] = {
        {"a single part starts at once", Deco::Messy, Anim::Move_To_Up, 1, 1, false, 1},
        {"four parts: the last start at 1 s", Deco::Messy, Anim::Move_To_Up, 4, 1, false, 2},
        {"repaired drop", Deco::Repaired, Anim::Move_To_Down, 2, 1, false, 2},
        {"sideways", Deco::Messy, Anim::Move_To_Left, 3, 0.6f, false, 1.2f},
        {"in place: fade and punch", Deco::Repaired, Anim::InPlace, 2, 1, false, 1.5f},
        {"fill: all parts together", Deco::Repaired, Anim::Fill, 3, 1, false, 1},
        {"fade: all parts together", Deco::Messy, Anim::Fade, 4, 0.8f, false, 0.8f},
        {"a jump aside lasts half again", Deco::Messy, Anim::To_Left_Right, 1, 1, false, 1.5f},
        {"a repaired jump is a drop", Deco::Repaired, Anim::To_Left_Right, 1, 1, false, 1},
        {"growing upward lasts half again", Deco::Repaired, Anim::Scale_Y_Axis, 1, 1, false, 1.5f},
        {"a messy growth is in place", Deco::Messy, Anim::Scale_Y_Axis, 1, 1, false, 0.5f},
        {"a room replay cross-fades", Deco::Messy, Anim::Move_To_Up, 4, 0.25f, true, 0.25f},
    };
    for (const Case& c : cases) {
        Make(c.deco, c.type, c.parts);
        EXPECT_NEAR(Play(c.time, c.final), c.seconds, 0.05f) << c.name;
        // A messy group ends invisible and a repaired one fully shown. Fill shows this in the fill
        // amount instead of the alpha, except in a final play, which cross-fades whatever the
        // type.
        const float end = c.deco == Deco::Messy ? 0.f : 1.f;
        for (SpriteRenderer* s : parts) {
            if (c.type == Anim::Fill && !c.final)
                EXPECT_NEAR(s->fillAmount, end, 1e-4f) << c.name;
            else
                EXPECT_NEAR(s->color.a, end, 1e-4f) << c.name;
        }
        // The tree goes before the next case builds objects with the same names.
        GameObject::Destroy(object);
        run.RunFrames(1);
    }
}

TEST_F(DecorationAnimationTest, FourPartsStartAQuarterApartTheLastFirst) {
    Make(Deco::Messy, Anim::Move_To_Up, 4);
    std::vector<float> first = FirstChanges(1, 4);
    // One term is 1 s / 4 = 0.25 s. The fourth part starts after one term and the first after all
    // four, so the times fall as the index rises.
    const float expected[] = {1, 0.75f, 0.5f, 0.25f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(first[static_cast<size_t>(i)], expected[i], 0.05f) << "part " << i + 1;
}

TEST_F(DecorationAnimationTest, MovesEndWhereTheyShouldAndASecondJumpIsAsWide) {
    Make(Deco::Repaired, Anim::Move_To_Down, 1);
    Play(1);
    EXPECT_NEAR(parts[0]->transform().localPosition.y, 0, 1e-4f);  // dropped in onto its place
    EXPECT_NEAR(parts[0]->transform().localScale.x, 1, 1e-4f);     // the punch came back

    Make(Deco::Messy, Anim::To_Left_Right, 2);
    Play(1);
    // Copied now, because the second play below moves the parts again. The parts started at x 0
    // and 1 and jump away from each other by half of moveValue, 0.5 each, to -0.5 and 1.5.
    const Vector3 firstLeft = parts[0]->transform().localPosition,
                  firstRight = parts[1]->transform().localPosition;
    EXPECT_NEAR(firstLeft.x, -0.5f, 1e-4f);  // the first part to the left by half the distance
    EXPECT_NEAR(firstLeft.y, 0.25f, 1e-4f);
    EXPECT_NEAR(firstRight.x, 1.5f, 1e-4f);
    // Back to its starting place, so the second jump can be compared directly with the first. Had
    // the first play halved moveValue for good, this one would reach only -0.25.
    parts[0]->transform().localPosition = {0, 0, 0};
    Play(1);
    EXPECT_NEAR(parts[0]->transform().localPosition.x, -0.5f,
                1e-4f);  // not a quarter: the play kept the distance
    EXPECT_FLOAT_EQ(anim->moveValue, 1);
}

TEST_F(DecorationAnimationTest, AClipAfterThePartsAndAParticleLast) {
    Make(Deco::Repaired, Anim::Fade, 1);
    // A child of the quest object and not of the group, so it is not one of the parts that fade.
    GameObject* clipped = GameObject::Create("Pendulum", object);
    auto* animation = clipped->AddComponent<Animation>();
    animation->clips.push_back(Clip("swing", {ClipTrack::RotationZ("", {{0, 0}, {1, 10}, {2, 0}})}));
    animation->clips.back().length = 2;
    anim->dynamicDecoAnim = clipped->AddComponent<DynamicDecoAnim>();
    // Puts the clip after the parts; the delay set next is the wait between the start of the clip
    // and the particle's turn.
    anim->dynamicOrderFirst = false;
    anim->dyanmicDelay = 0.5f;
    GameObject* holder = GameObject::Create("Particle", object);
    GameObject* sparkle = GameObject::Create("Sparkle", holder);
    anim->dynamicDecoParticle = holder->AddComponent<DynamicDecoParticle>();
    // One frame is enough for the particle holder to hide its child, which must stay hidden until
    // its turn.
    run.RunFrames(1);
    EXPECT_FALSE(sparkle->activeSelf());

    // The fade (1 s), then the clip starts and 0.5 s pass, then 1 s until the particle shows.
    EXPECT_NEAR(Play(1), 2.5f, 0.1f);  // each wait ends on a frame
    EXPECT_TRUE(anim->dynamicDecoAnim->isPlaying);
    EXPECT_TRUE(sparkle->activeSelf());
    // The clip started at about 1 s and the callback came at about 2.5 s, so it is now some 1.8 s
    // into its 2 s. The angle is on its way back to 0 but has not reached it, which shows that the
    // end of the play does not stop the clip.
    run.RunFor(0.3f);
    EXPECT_GT(clipped->transform.localEulerAngles.z, 0.5f);  // the pendulum swings on
}

}  // namespace
