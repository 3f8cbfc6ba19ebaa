#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

using namespace skid;

namespace {

// A behaviour with a little per-frame and fixed-step work, like a light game component.
class Spinner : public Component {
public:
    float angle = 0;

protected:
    void update() override {
        angle = wrap360(angle + 90.0f * engine().time().deltaTime());
        transform().setLocalRotation(euler(0, angle, 0));
    }
    void fixedUpdate() override { angle += 0.01f; }
};

} // namespace

// One rendered frame (with its fixed step) of an engine holding 1,000 behaviours.
static void BM_EngineFrame1000Behaviours(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = engine.createObject("spinner" + std::to_string(i));
        o.addComponent<Spinner>();
    }
    engine.frame(0.02f);
    for (auto _ : state) {
        engine.frame(0.02f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EngineFrame1000Behaviours)->Unit(benchmark::kMicrosecond);
