#pragma once
#include <functional>
#include <vector>

class Engine;

// Drives the engine without a window: a fixed step of 1/60 s per frame, as fast as the machine runs.
class HeadlessRunner {
public:
    static constexpr float FrameStep = 1.0f / 60.0f;

    explicit HeadlessRunner(Engine& engine) : engine(engine) {}

    void RunFrames(int frames);
    void RunFor(float seconds);
    // Steps until the condition holds, at most maxSeconds; true when it held.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);

    // How long each frame's work took, in microseconds, once recording is switched on.
    bool recordFrameTimes = false;
    std::vector<float> frameMicros;

private:
    void Step();
    Engine& engine;
};
