/*
 * Advances the engine in whole fixed steps, for a number of frames, a span of time or until a
 * condition holds.
 */
#include "platform/headless/HeadlessRunner.h"

#include <chrono>
#include <cmath>

#include "platform/engine/Engine.h"

void HeadlessRunner::Step() {
    if (!recordFrameTimes) {
        engine.Step(FrameStep);
        return;
    }
    auto start = std::chrono::steady_clock::now();
    engine.Step(FrameStep);
    frameMicros.push_back(
        std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start).count());
}

void HeadlessRunner::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void HeadlessRunner::RunFor(float seconds) {
    // The small allowance absorbs float error: a quotient of 30.000002 would otherwise cost a 31st
    // step.
    RunFrames(static_cast<int>(std::ceil(seconds / FrameStep - 1e-4f)));
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    int frames = static_cast<int>(std::ceil(maxSeconds / FrameStep));
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        Step();
    }
    // Asked once more, so a condition met by the last step still counts.
    return condition();
}
