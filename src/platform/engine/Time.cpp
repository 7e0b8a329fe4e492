/*
 * Keeps the game's clocks as static state: Advance moves them by one frame, Skip moves them across
 * a rest without touching the frame steps, and Reset restores the starting values.
 */
#include "platform/engine/Time.h"

#include <algorithm>

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::smoothDeltaTime = 0;
float Time::smoothUnscaledDeltaTime = 0;
float Time::timeScale = 1;
float Time::maximumDeltaTime = 1.0f / 3.0f;
double Time::time = 0;
double Time::unscaledTime = 0;
double Time::realtimeSinceStartup = 0;
int Time::frameCount = 0;

void Time::Advance(float realDelta) {
    unscaledDeltaTime = realDelta;
    // The cap comes before the scale: a frame of 0.5 s at timeScale 2 gives 2/3 s, not 1 s.
    deltaTime = std::min(realDelta, maximumDeltaTime) * timeScale;
    // A short running average, seeded by the first frame so it starts at the real step.
    smoothDeltaTime = frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
    smoothUnscaledDeltaTime =
        frameCount == 0 ? realDelta : smoothUnscaledDeltaTime + (realDelta - smoothUnscaledDeltaTime) * 0.2f;
    time += deltaTime;
    unscaledTime += realDelta;
    realtimeSinceStartup += realDelta;
    // Counted last, because the averages above recognise the first frame by a count of 0.
    ++frameCount;
}

void Time::Skip(double realSeconds) {
    time += realSeconds * timeScale;
    unscaledTime += realSeconds;
    realtimeSinceStartup += realSeconds;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = smoothDeltaTime = smoothUnscaledDeltaTime = 0;
    timeScale = 1;
    maximumDeltaTime = 1.0f / 3.0f;
    time = unscaledTime = realtimeSinceStartup = 0;
    frameCount = 0;
}
