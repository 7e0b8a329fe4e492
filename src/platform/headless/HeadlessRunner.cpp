#include "platform/headless/HeadlessRunner.h"

#include <cmath>

#include "platform/engine/Engine.h"

void HeadlessRunner::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(Step);
}

void HeadlessRunner::RunFor(float seconds) { RunFrames(static_cast<int>(std::ceil(seconds / Step - 1e-4f))); }

bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    int frames = static_cast<int>(std::ceil(maxSeconds / Step));
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        engine.Step(Step);
    }
    return condition();
}
