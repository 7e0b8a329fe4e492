#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "EngineFixture.h"
#include "platform/engine/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/services/Http.h"
#include "platform/services/ScriptedHttpClient.h"

namespace {

constexpr double Forever = std::numeric_limits<double>::infinity();

class Sleeper : public Component {
public:
    bool woke = false;
    Routine Wait(WaitAwaiter wait) {
        co_await wait;
        woke = true;
    }
};

// The engine at rest: what a frame with nothing new leaves behind, with the first frame's request
// taken as the window would.
class RedrawTest : public EngineTest {
public:
    RedrawTest() { Settle(); }
    void Frame() { run.RunFrames(1); }
    void Settle() {
        run.RunFrames(2);
        Engine::TakeRedrawRequest();
    }
    GameObject* shown = GameObject::Create("shown");
    GameObject* hidden = [] {
        GameObject* o = GameObject::Create("hidden");
        o->SetActive(false);
        return o;
    }();
    Sleeper* sleeper = shown->AddComponent<Sleeper>();
};

TEST_F(RedrawTest, ARestingEngineAsksForNothing) {
    EXPECT_FALSE(Engine::TakeRedrawRequest());
    EXPECT_EQ(engine.SecondsUntilNextFrame(), Forever);
}

TEST_F(RedrawTest, WhatChangesTheSceneAsksForADrawnFrame) {
    struct Case {
        std::string what;
        std::function<void(RedrawTest&)> act;
    };
    const Case cases[] = {
        {"an object switched on", [](RedrawTest& t) { t.hidden->SetActive(true); }},
        {"an object made", [](RedrawTest& t) { GameObject::Create("new", t.shown); }},
        {"an object destroyed", [](RedrawTest& t) { GameObject::Destroy(t.hidden); }},
        {"a component switched off", [](RedrawTest& t) { t.sleeper->SetEnabled(false); }},
        {"a press",
         [](RedrawTest&) {
             EventSystem::PointerDown({10, 10});
         }},
        {"the back key", [](RedrawTest&) { EventSystem::BackKey(); }},
        {"a tween's step",
         [](RedrawTest& t) {
             DOScale(t.shown->transform, 2.f, 1.f);
             t.Frame();
         }},
        {"a clip sampled",
         [](RedrawTest& t) {
             Clip({"grow", {ClipTrack::ScaleXY("", {{0, 1}, {1, 2}})}}).Sample(*t.shown, 0.5f);
         }},
        {"a routine going on",
         [](RedrawTest& t) {
             t.sleeper->StartRoutine(t.sleeper->Wait(NextFrame()));
             Engine::TakeRedrawRequest();  // its start; the resumption is what is asked about
             t.Frame();
         }},
    };
    for (const Case& c : cases) {
        c.act(*this);
        EXPECT_TRUE(Engine::TakeRedrawRequest()) << c.what;
        Settle();
    }
}

TEST_F(RedrawTest, WhatChangesNothingVisibleStaysAtRest) {
    shown->SetActive(true);                                              // already on
    EventSystem::PointerMove({20, 20});                                  // a hovering pointer
    DOScale(hidden->transform, 2.f, 1.f)->SetLoops(-1, LoopType::Yoyo);  // breathing on a hidden page
    Time::timeScale = 0;
    DOScale(hidden->transform, 2.f, 1.f);  // a move on game time, which a pause page stopped
    run.RunFrames(3);
    EXPECT_FALSE(Engine::TakeRedrawRequest());
    EXPECT_EQ(engine.SecondsUntilNextFrame(), Forever);
}

TEST_F(RedrawTest, TheNextFrameComesWhenTheEarliestWaitEnds) {
    struct Case {
        std::string what;
        std::function<WaitAwaiter()> wait;
        float timeScale;
        double seconds;  // until the next frame, seen right after the routine suspended
    };
    const Case cases[] = {
        {"the next frame", [] { return NextFrame(); }, 1, 0},
        {"the end of the frame", [] { return EndOfFrame(); }, 1, 0},
        {"real time", [] { return WaitRealtime(2); }, 0.5f, 2},
        {"game time, halved", [] { return WaitSeconds(3); }, 0.5f, 6},
        {"game time, stopped", [] { return WaitSeconds(3); }, 0, Forever},
        {"a condition, still to be looked at", [] { return WaitUntil([] { return false; }); }, 1, 0},
        {"a look again on game time", [] { return LookAgainAfter(3); }, 1, Forever},
    };
    for (const Case& c : cases) {
        sleeper->StopAllRoutines();
        Time::timeScale = c.timeScale;
        sleeper->StartRoutine(sleeper->Wait(c.wait()));
        double seconds = engine.SecondsUntilNextFrame();
        if (std::isinf(c.seconds))
            EXPECT_TRUE(std::isinf(seconds)) << c.what;
        else
            EXPECT_NEAR(seconds, c.seconds, 1e-6) << c.what;
    }
}

// A condition is looked at in every frame; a resting engine looks again only after something
// changed since the last look, as what was false stays false until something happens.
TEST_F(RedrawTest, AConditionWakesARestingEngineOnlyAfterAChange) {
    bool holds = false;
    sleeper->StartRoutine(sleeper->Wait(WaitUntil([&holds] { return holds; })));
    Frame();
    EXPECT_EQ(engine.SecondsUntilNextFrame(), Forever) << "looked at, and nothing changed since";
    struct Case {
        std::string what;
        std::function<void(RedrawTest&)> change;
    };
    const Case cases[] = {
        {"a redraw request", [](RedrawTest&) { Engine::RequestRedraw(); }},
        {"an object removed at the end of the frame after the look",
         [](RedrawTest& t) {
             GameObject::Destroy(t.hidden);
             t.Frame();
         }},
    };
    for (const Case& c : cases) {
        c.change(*this);
        EXPECT_EQ(engine.SecondsUntilNextFrame(), 0) << c.what;
        Frame();
        EXPECT_EQ(engine.SecondsUntilNextFrame(), Forever) << c.what << ": looked at again";
    }
    holds = true;
    Frame();
    EXPECT_TRUE(sleeper->woke);
}

// A look again on game time wakes nobody while nothing changed since it began, and keeps its
// time once something did.
TEST_F(RedrawTest, ALookAgainKeepsItsTimeOnlyAfterAChange) {
    sleeper->StartRoutine(sleeper->Wait(LookAgainAfter(0.5f)));
    run.RunFor(0.4f);
    EXPECT_FALSE(sleeper->woke);
    run.RunFor(0.2f);
    EXPECT_TRUE(sleeper->woke) << "on time in frames that come anyway";

    sleeper->woke = false;
    sleeper->StartRoutine(sleeper->Wait(LookAgainAfter(0.5f)));
    Time::Skip(2);
    EXPECT_EQ(engine.SecondsUntilNextFrame(), Forever) << "a rest, with nothing new";
    Engine::RequestRedraw();
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0);
    Frame();
    EXPECT_TRUE(sleeper->woke);
}

TEST_F(RedrawTest, WhatMovesOrWaitsForServicesKeepsTheFramesComing) {
    auto tween = DOScale(shown->transform, 2.f, 1.f);
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0) << "a tween";
    tween->Kill();
    shown->AddComponent<Sleeper>();
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0) << "a component still to start";
    Settle();
    auto client = std::make_shared<ScriptedHttpClient>();
    client->NeverAnswer("http://example.invalid/");
    Http::Install(client);
    HttpRequestHandle request = Http::client().Send({.url = "http://example.invalid/"}, [](auto&) {});
    run.RunFrames(1);
    EXPECT_LE(engine.SecondsUntilNextFrame(), 1.0 / 60) << "a request in flight";
    request.Cancel();
    run.RunFrames(1);
    EXPECT_EQ(engine.SecondsUntilNextFrame(), Forever);
}

// Nobody looks: what loops for ever holds still where it is and asks for nothing, what ends still
// plays to its end, and the next input sets the loops going again from where they stood.
TEST_F(RedrawTest, LeftAloneEndlessMotionHoldsStillUntilSomeoneLooks) {
    auto& breathing = shown->transform.localScale;
    DOScale(shown->transform, 2.f, 1.f)->SetLoops(-1, LoopType::Yoyo).SetRealtime();
    GameObject* other = GameObject::Create("other");
    DOMove(other->transform, {100, 0, 0}, 0.5f);
    run.RunFor(0.25f);
    Engine::SetAttended(false);
    const Vector3 held = breathing;
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0) << "the move goes on";
    run.RunFor(0.5f);
    EXPECT_EQ(other->transform.localPosition.x, 100);
    Settle();
    EXPECT_EQ(breathing, held);
    EXPECT_EQ(engine.SecondsUntilNextFrame(), Forever);
    EXPECT_FALSE(Engine::TakeRedrawRequest());

    Engine::SetAttended(true);
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0);
    Frame();
    EXPECT_TRUE(Engine::TakeRedrawRequest());
    EXPECT_GT(breathing.x, held.x);
    EXPECT_LT(breathing.x, held.x + 0.1f) << "it goes on from where it stood";
}

// The window's loop at rest: it sleeps as long as the engine says, the clocks skip the sleep, and
// one ordinary frame wakes the routine on time.
TEST_F(RedrawTest, ARestEndsInTheFrameItsTimerIsDue) {
    sleeper->StartRoutine(sleeper->Wait(WaitRealtime(2)));
    double rest = engine.SecondsUntilNextFrame();
    Time::Skip(rest - HeadlessRunner::FrameStep / 2);
    run.RunFrames(1);
    EXPECT_TRUE(sleeper->woke);
    EXPECT_EQ(Time::frameCount, 3);  // two to settle, then the waking one
}

}  // namespace
