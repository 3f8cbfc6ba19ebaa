// How the cost of a headless practice ride grows with the field: 1, 4, 8 and 16 riders (the
// autopilot player and computer riders) on track 0 from the starting grid, frames at 60 per
// second as the headless app runs them. The scene is built before the clock starts; each
// iteration is one simulated second of riding, so the time is wall time per simulated
// second and `speedup` is simulated time over wall time.
#include <benchmark/benchmark.h>

#include "content/GameContext.h"
#include "content/GameSounds.h"
#include "content/Scenes.h"
#include "content/SurfaceTable.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/RideStatus.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;
constexpr int kRideSeconds = 40;

void BM_PracticeRideRiders(benchmark::State& state) {
    static const SurfaceTable surfaces = SurfaceTable::loadFile(test::assetPath("data/surfaces.json")).value();
    SoundBank sounds;
    GameSounds::addTo(sounds, surfaces);
    GameContext context;
    context.assetsDir = test::assetsDir();
    context.sounds = &sounds;
    context.surfaces = &surfaces;
    context.autopilot = true;
    context.headless = true;
    context.riders = static_cast<int>(state.range(0));
    Engine engine;
    engine.log().setEcho(false);
    engine.addSystem<Input>();
    engine.addSystem<PhysicsWorld>();
    engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = true});
    registerScenes(engine, context);
    if (!engine.loadScene("Practice") || !engine.find("RideStatus")) {
        state.SkipWithError("the practice ride did not build");
        return;
    }
    for (auto _ : state) engine.run(kFramesPerSecond, kFrame);
    // One simulated second per iteration: as a rate, simulated seconds per wall second.
    state.counters["speedup"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["riders"] = static_cast<double>(context.riders);
}
BENCHMARK(BM_PracticeRideRiders)
    ->Arg(1)->Arg(4)->Arg(8)->Arg(16)
    ->Iterations(kRideSeconds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace skid
