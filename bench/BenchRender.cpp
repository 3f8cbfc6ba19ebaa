// Frame time at 1280 x 720 of the real test ride, of the real practice ride, and of a
// race-like render scene (road, scenery, the bike and rider look, the sun's shadow map and
// the dashboard). Needs a display (run under xvfb-run; llvmpipe is the slow target we hold to
// 8 ms median, 16.7 ms p99). Reports the median and the 99th percentile of single frames as
// counters, then times a further kTimedFrames frames pass by pass (GPU timer queries, or CPU
// fences on GL ES and software GL) and reports each pass's median as <pass>_ms: every change to the frame
// shows where it went. The per-pass frames are not in the frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <chrono>
#include <cstdlib>

#include "content/GameContext.h"
#include "content/Scenes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "tests/platform/render/RenderTestScene.h"
#include "tests/platform/ui/DashboardTestScene.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

// A 1280 x 720 renderer without vsync; nullptr (and the benchmark skipped) when it cannot start.
Renderer* startRenderer(benchmark::State& state, Engine& engine, RenderMode mode) {
    RendererSettings s;
    s.mode = mode;
    s.window.width = 1280;
    s.window.height = 720;
    s.window.vsync = false;
    Renderer& renderer = engine.addSystem<Renderer>(s);
    if (const Status st = renderer.start(); !st.ok()) {
        state.SkipWithError(st.error.c_str());
        return nullptr;
    }
    return &renderer;
}

// One frame until the GPU has finished it, in milliseconds.
double timedFrame(Engine& engine, Renderer& renderer) {
    const auto start = std::chrono::steady_clock::now();
    engine.frame(1.0f / 60.0f);
    renderer.finish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kTimedFrames = 120;

// Each pass's median over kTimedFrames more frames, as counters.
void timePasses(benchmark::State& state, Engine& engine, Renderer& renderer, const std::function<void()>& step) {
    renderer.timePasses(true);
    std::array<std::vector<double>, kRenderPassCount> samples;
    for (int i = 0; i < kTimedFrames; ++i) {
        step();
        engine.frame(1.0f / 60.0f);
        renderer.finish();
        const PassTimer::Times t = renderer.passTimes();
        for (int p = 0; p < kRenderPassCount; ++p) samples[static_cast<size_t>(p)].push_back(t[static_cast<size_t>(p)]);
    }
    renderer.timePasses(false);
    for (int p = 0; p < kRenderPassCount; ++p) {
        std::vector<double>& v = samples[static_cast<size_t>(p)];
        std::sort(v.begin(), v.end());
        state.counters[std::string(toString(static_cast<RenderPass>(p))) + "_ms"] = v[v.size() / 2];
    }
}

void report(benchmark::State& state, Renderer& renderer, std::vector<double>& ms) {
    if (const char* shot = std::getenv("SKID_BENCH_SHOT")) (void)renderer.saveScreenshot(shot);
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.SetLabel(renderer.glRendererName() + ", preset " + toString(renderer.preset().quality));
}

void frameTimes(benchmark::State& state, RenderMode mode) {
    Engine engine;
    Renderer* started = startRenderer(state, engine, mode);
    if (!started) return;
    Renderer& renderer = *started;
    UiSystem& ui = engine.addSystem<UiSystem>();
    (void)ui.loadFonts(test::fontDir());
    testscene::build(engine);
    testscene::Dashboard dash = testscene::dashboard(engine, ui);
    engine.run(5);
    renderer.finish();
    GameObject* bike = engine.find("Bike");
    Camera* cam = Renderer::mainCamera(engine);
    if (!bike || !cam) {
        state.SkipWithError("the test scene has no bike or camera");
        return;
    }
    const std::vector<Vec3> road = testscene::roadPath();

    int frame = 0;
    // The bike rides the road and the camera follows, so culling and shadows see motion.
    const auto move = [&] {
        const float t = static_cast<float>(frame++) / 60.0f;
        const Vec3 at = testscene::alongRoad(road, 100.0f + t * 15.0f);
        const Vec3 ahead = testscene::alongRoad(road, 103.0f + t * 15.0f);
        bike->transform().setPositionAndRotation(at + Vec3(-1.5f, -BikeLook::kGroundY, 0), lookRotation(ahead - at));
        cam->transform().setPosition(bike->transform().position() - bike->transform().forward() * 5.2f +
                                     Vec3(0, 2.6f, 0));
        cam->transform().setRotation(euler(18, bike->transform().eulerAngles().y, 0));
        testscene::showDashboard(dash, 90.0f + 30.0f * std::sin(t), 4000.0f + 2500.0f * std::sin(t * 2.0f), 4,
                                 50.0f + 50.0f * std::sin(t));
    };
    std::vector<double> ms;
    for (auto _ : state) {
        move();
        ms.push_back(timedFrame(engine, renderer));
    }
    timePasses(state, engine, renderer, move);
    report(state, renderer, ms);
}

// A real ride exactly as `skidline --autopilot` runs it (the test ride lapped by the
// autopilot, or the practice ride on track 0 with its computer riders): track, dressed
// bikes, chase camera, dashboard and touch buttons, physics and the computer drivers.
void rideFrames(benchmark::State& state, const char* scene, RenderMode mode) {
    Engine engine;
    engine.log().setEcho(false);
    engine.addSystem<Input>();
    UiSystem& ui = engine.addSystem<UiSystem>();
    (void)ui.loadFonts(test::fontDir());
    engine.addSystem<PhysicsWorld>();
    engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = true});
    Renderer* started = startRenderer(state, engine, mode);
    if (!started) return;
    Renderer& renderer = *started;
    renderer.addOverlay(&ui);
    GameContext context;
    context.assetsDir = test::assetsDir();
    context.autopilot = true;
    registerScenes(engine, context);
    if (!engine.loadScene(scene) || !engine.find("RideStatus")) {
        state.SkipWithError("the ride did not build");
        return;
    }
    engine.run(60);  // the riders get going, shaders and meshes are on the GPU
    renderer.finish();
    std::vector<double> ms;
    for (auto _ : state) {
        ms.push_back(timedFrame(engine, renderer));
    }
    timePasses(state, engine, renderer, [] {});
    report(state, renderer, ms);
    renderer.removeOverlay(&ui);
}

void BM_TestRideFrame1280x720Offscreen(benchmark::State& state) { rideFrames(state, "Test_Ride", RenderMode::Offscreen); }
void BM_TestRideFrame1280x720Windowed(benchmark::State& state) { rideFrames(state, "Test_Ride", RenderMode::Windowed); }
void BM_PracticeRideFrame1280x720Windowed(benchmark::State& state) {
    rideFrames(state, "Practice", RenderMode::Windowed);
}

void BM_RenderFrame1280x720Offscreen(benchmark::State& state) { frameTimes(state, RenderMode::Offscreen); }
void BM_RenderFrame1280x720Windowed(benchmark::State& state) { frameTimes(state, RenderMode::Windowed); }

BENCHMARK(BM_TestRideFrame1280x720Offscreen)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestRideFrame1280x720Windowed)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PracticeRideFrame1280x720Windowed)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame1280x720Offscreen)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame1280x720Windowed)->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skid
