// One frame of the headless engine under a typical load: 1,000 objects, 500 running routines and
// 500 running tweens.
#include <benchmark/benchmark.h>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

class Ticker : public Component {
public:
    int ticks = 0;
    Routine Tick() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }

protected:
    void Update() override { ++ticks; }
};

void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = GameObject::Create("o" + std::to_string(i));
        auto* ticker = o->AddComponent<Ticker>();
        if (i < 500)
            ticker->StartRoutine(ticker->Tick());
        else
            DOLocalMove(o->transform, {1, 1}, 1e6f);  // a long move keeps every tween running
    }
    engine.Step(HeadlessRunner::FrameStep);  // the first frame starts every component
    for (auto _ : state) engine.Step(HeadlessRunner::FrameStep);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
