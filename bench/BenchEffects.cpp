/*
 * Times two effect workloads on their own: rebuilding the skid mesh, and the effect calls a bike
 * makes in one fixed step. Both benchmarks build their scene before the timed loop and run no
 * engine frame inside it, so the loops measure just the calls they name. The bike's state and the
 * wheel contact are therefore written by hand instead of coming from physics.
 */
#include <benchmark/benchmark.h>

#include "content/GameSounds.h"
#include "content/SurfaceTable.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelHit.h"
#include "tests/support/BikeFixture.h"
#include "vehicle/BikeEffectsKit.h"
#include "vehicle/Skidmarks.h"
#include "tests/support/TestAssets.h"

using namespace skid;

namespace {

// The skid mesh rebuilt from a full ring buffer (the worst frame of a long race).
void BM_SkidmarksRebuild1024(benchmark::State& state) {
    Engine engine;
    Skidmarks& marks = engine.createObject("Skidmarks").addComponent<Skidmarks>();
    engine.frame(0.02f);
    int32_t last = -1;
    for (int i = 0; i < 1100; ++i) {
        // Every 50th mark passes -1 instead of the previous index and so starts a new strip: marks
        // 0, 50, 100 and so on, 22 strips in 1100 marks.
        last = marks.AddSkidMark(Vec3(0.3f * static_cast<float>(i % 7), 0.0f, 0.1f * static_cast<float>(i)),
                                 Vec3(0, 1, 0), 0.5f, i % 50 == 0 ? -1 : last);
    }
    for (auto _ : state) {
        // Raised again before each rebuild, so every iteration starts with the mesh flagged as out
        // of date.
        marks.updated = true;
        marks.rebuild();
        benchmark::DoNotOptimize(marks.mesh()->vertexCount());
    }
}
BENCHMARK(BM_SkidmarksRebuild1024);

// All effect points of one fixed step of a skidding bike: lights, boost twice, both wheels,
// the engine blend.
void BM_BikeEffectsPerStep(benchmark::State& state) {
    const auto surfaces = SurfaceTable::loadFile(test::assetPath("data/surfaces.json"));
    if (!surfaces.ok()) {
        state.SkipWithError("the surface table did not load");
        return;
    }
    SoundBank bank(8000);
    // The bank gets its sounds before the ground table and the kit are built from it.
    GameSounds::addTo(bank, surfaces.value());
    test::BikeFixture f(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, test::sportBike(), 0.1f);
    BikeEffectsKit::Options kit;
    kit.surfaces = surfaces.value().groundTable(bank);
    BikeEffectsKit::equip(f.parts, bank, kit);
    f.engine.flushLifecycle();
    BikeControl& b = f.bike();
    // One contact serves both wheels, with its slip fixed at 0.8.
    WheelHit hit;
    hit.sidewaysSlip = 0.8f;
    hit.collider = f.engine.find("Ground")->getComponent<Collider>();
    b.speed = 40.0f;
    b.accel = 1.0f;
    b.currentGear = 2;
    b.motorRPM = 3000.0f;
    for (auto _ : state) {
        b.effects.brakeLights(b);
        b.effects.boostOff(b);
        b.effects.boostOff(b);
        b.effects.wheelTouching(b, 0, hit);
        b.effects.wheelTouching(b, 1, hit);
        b.effects.engineSound(b);
        benchmark::DoNotOptimize(b.Pitch);
    }
}
BENCHMARK(BM_BikeEffectsPerStep);

} // namespace
