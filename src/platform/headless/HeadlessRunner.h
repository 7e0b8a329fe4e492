#pragma once
#include <functional>

class Engine;

// Drives the engine without a window: a fixed step of 1/60 s per frame, as fast as the machine runs.
class HeadlessRunner {
public:
    static constexpr float Step = 1.0f / 60.0f;

    explicit HeadlessRunner(Engine& engine) : engine(engine) {}

    void RunFrames(int frames);
    void RunFor(float seconds);
    // Steps until the condition holds, at most maxSeconds; true when it held.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);

private:
    Engine& engine;
};
