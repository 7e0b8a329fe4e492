#pragma once

// Frame time as the game sees it. The engine advances it once per frame; everything is in seconds.
struct Time {
    static float deltaTime;                // scaled and capped by maximumDeltaTime
    static float unscaledDeltaTime;        // real duration of the last frame
    static float smoothDeltaTime;          // deltaTime averaged over recent frames
    static float smoothUnscaledDeltaTime;  // unscaledDeltaTime averaged over recent frames
    static float timeScale;                // 0 freezes game time; interface animation uses real time
    static float maximumDeltaTime;         // cap of one frame's game time step
    static double time;                    // game time since start
    static double unscaledTime;            // real time since start, in whole frames
    static double realtimeSinceStartup;
    static int frameCount;

    // Called by the engine at the start of a frame with the real time that passed.
    static void Advance(float realDelta);
    // The loop rested this long without a frame: the clocks move on, no frame is counted.
    static void Skip(double realSeconds);
    static void Reset();
    // Real seconds since `mark` (the last frame's step the first time), and the mark moved to now:
    // a countdown on real time that runs from Update keeps time also across a window's rests,
    // after which a frame is one step long however long the rest was.
    static float RealStepSince(double& mark) {
        float step = mark < 0 ? unscaledDeltaTime : static_cast<float>(realtimeSinceStartup - mark);
        mark = realtimeSinceStartup;
        return step;
    }
};
