/*
 * Checks when routines run, wait and end, using a component that notes the frame number or a
 * marker at each step. Starting a routine runs it up to its first wait within the call; after that
 * it goes on only as frames are run. The notes therefore show both the order and the frame of each
 * step.
 */
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/Time.h"

namespace {

class Worker : public Component {
public:
    std::vector<int> steps;
    Routine Count(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back(Time::frameCount);
            co_await NextFrame();
        }
    }
    Routine Sleep(float seconds) {
        co_await WaitSeconds(seconds);
        steps.push_back(Time::frameCount);
    }
    Routine Outer() {
        steps.push_back(-1);
        // The child's first step runs at once, so its frame number follows the -1 without a frame
        // between.
        co_await Count(2);
        steps.push_back(-2);
    }
    Routine StopsItself() {
        steps.push_back(1);
        // The routine is still running here, so the stop takes hold only when it reaches the wait
        // below.
        StopAllRoutines();
        co_await NextFrame();
        steps.push_back(2);  // never reached
    }
};

class RoutineTest : public EngineTest {
protected:
    Worker* worker = GameObject::Create("w")->AddComponent<Worker>();
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenOncePerFrame) {
    RoutineHandle h = worker->StartRoutine(worker->Count(3));
    EXPECT_EQ(worker->steps, (std::vector<int>{0}));
    // Frames 1 and 2 add a step each; the third only lets the loop end, which makes the handle
    // done.
    run.RunFrames(3);
    EXPECT_EQ(worker->steps, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(h.done());
}

TEST_F(RoutineTest, WaitSecondsUsesGameTimeAndStopsWithTheTimeScale) {
    worker->StartRoutine(worker->Sleep(0.5f));
    Time::timeScale = 0;
    run.RunFor(1);
    EXPECT_TRUE(worker->steps.empty());
    Time::timeScale = 1;
    run.RunFor(0.5f);
    ASSERT_EQ(worker->steps.size(), 1u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsInsideItsParent) {
    worker->StartRoutine(worker->Outer());
    EXPECT_EQ(worker->steps, (std::vector<int>{-1, 0}));
    run.RunFrames(2);
    // The parent carries on in the frame its child ends.
    EXPECT_EQ(worker->steps, (std::vector<int>{-1, 0, 1, -2}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndInactiveObjectsStartNone) {
    RoutineHandle h = worker->StartRoutine(worker->Count(10));
    worker->gameObject->SetActive(false);
    EXPECT_TRUE(h.done());
    run.RunFrames(3);
    EXPECT_EQ(worker->steps.size(), 1u);
    // Not even the part before the first wait runs on an inactive object, so the count of steps
    // stays at 1.
    EXPECT_TRUE(worker->StartRoutine(worker->Count(1)).done());
    EXPECT_EQ(worker->steps.size(), 1u);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    RoutineHandle h = worker->StartRoutine(worker->StopsItself());
    run.RunFrames(2);
    EXPECT_TRUE(h.done());
    EXPECT_EQ(worker->steps, (std::vector<int>{1}));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    RoutineHandle h = worker->StartRoutine(worker->Count(100));
    GameObject::Destroy(worker->gameObject);
    run.RunFrames(2);
    EXPECT_TRUE(h.done());
}

}  // namespace
