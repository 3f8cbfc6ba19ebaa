// The menu with the real menu and race scenes, drawn when a display can be opened (run under
// xvfb-run), else headless:
//   Process_LevelLoadSeconds        the wait a player sits through, from choosing a level in the
//                                   menu's level selection to the race's first frame drawn, the
//                                   loading screen's bar followed every frame: real_time in
//                                   seconds, and the counter bar_moves for the times the bar moved
//                                   on the way (it must move at least three times); offscreen
//   Process_RoundTripPeakMemory_MB  ten round trips in a window from the main page through the
//                                   garage to a race of level 0 and back home from its pause menu:
//                                   real_time is the process's peak resident memory in MB, the
//                                   counters first_trip_mb and tenth_trip_mb the resident memory
//                                   after the first and the tenth trip (any growth between them is
//                                   memory a trip leaves behind)
//   Process_GarageFrameMs           a frame of the garage in a window, as a player browses it:
//                                   real_time is the median frame in milliseconds (update, draw
//                                   and the driver's work), the counter p99_ms the 99th percentile
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "content/GameContext.h"
#include "content/Scenes.h"
#include "frontend/Garage_Manager.h"
#include "frontend/Info_Prompter.h"
#include "frontend/Main_Menu_Manger.h"
#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"
#include "progress/Level_Manager.h"
#include "race/Menu_Manager.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct MenuEngine {
    explicit MenuEngine(RenderMode shown = RenderMode::Offscreen) {
        engine.log().setEcho(false);
        engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(engine.log()));
        engine.addSystem<Input>();
        ui = &engine.addSystem<UiSystem>();
        (void)ui->loadFonts(test::fontDir());
        engine.addSystem<PhysicsWorld>();
        engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = true});
        RendererSettings s;
        drawn = std::getenv("DISPLAY") != nullptr;
        s.mode = drawn ? shown : RenderMode::Headless;
        s.window.width = 1280;
        s.window.height = 720;
        s.window.vsync = false;
        renderer = &engine.addSystem<Renderer>(s);
        drawn = renderer->start().ok() && drawn;
        if (drawn) renderer->addOverlay(ui);
        context.assetsDir = test::assetsDir();
        context.headless = !drawn;
        registerScenes(engine, context);
    }
    ~MenuEngine() {
        if (drawn) renderer->removeOverlay(ui);
    }
    void finish() {
        if (drawn) renderer->finish();
    }

    GameContext context;
    Engine engine;
    UiSystem* ui = nullptr;
    Renderer* renderer = nullptr;
    bool drawn = true;
};

void Process_LevelLoadSeconds(benchmark::State& state) {
    int moves = 0;
    bool drawn = false;
    for (auto _ : state) {
        MenuEngine m;
        drawn = m.drawn;
        m.engine.system<PrefsStore>()->writeInt(SavedRecord::FirstRunDone, 1);
        m.engine.system<PrefsStore>()->writeInt(SavedRecord::AdConsent, 1);  // no consent prompt over the garage
        if (!m.engine.loadScene("Main_Menu")) {
            state.SkipWithError("the menu did not build");
            return;
        }
        m.engine.run(30, kFrame);  // the garage is up and drawn
        m.finish();
        Level_Manager* levels = m.engine.findFirst<Level_Manager>();
        if (!levels) {
            state.SkipWithError("the menu has no level selection");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        levels->ApplyLevel(0);
        // The load's progress after a frame is what the bar shows in the next one, as long as
        // the menu is still there to show it.
        const std::shared_ptr<const SceneLoadProgress> load = levels->ao;
        float last = 0.0f;
        moves = 0;
        while (load && !load->done) {
            m.engine.frame(kFrame);
            if (!load->done && load->progress > last) ++moves;
            last = load->progress;
        }
        m.engine.frame(kFrame);  // the race's first frame
        m.finish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["bar_moves"] = moves;
    state.SetLabel(drawn ? "offscreen 1280 x 720" : "headless (no display)");
}

BENCHMARK(Process_LevelLoadSeconds)->UseManualTime()->Iterations(5)->Unit(benchmark::kSecond);

double residentMb() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Frames until `done`, at most `most`.
template <class Done>
bool runUntil(Engine& e, int most, Done done) {
    for (int f = 0; f < most && !done(); ++f) e.frame(kFrame);
    return done();
}

// One trip: the main page, play, the level's load, a few seconds of the race, home from its
// pause menu, and the main page again.
bool roundTrip(Engine& e) {
    Main_Menu_Manger* menu = e.findFirst<Main_Menu_Manger>();
    Level_Manager* levels = e.findFirst<Level_Manager>();
    if (!menu || !levels) return false;
    e.run(20, kFrame);
    menu->Play();
    e.run(20, kFrame);
    levels->ApplyLevel(0);
    if (!runUntil(e, 600, [&e] { return e.currentScene() == "Main_Game" && Menu_Manager::instance; })) return false;
    e.run(120, kFrame);  // the countdown and the start
    Menu_Manager::instance->HomePause();
    return runUntil(e, 60, [&e] { return e.currentScene() == "Main_Menu" && e.findFirst<Main_Menu_Manger>(); });
}

void Process_RoundTripPeakMemory_MB(benchmark::State& state) {
    double first = 0.0, tenth = 0.0;
    bool drawn = false;
    for (auto _ : state) {
        MenuEngine m(RenderMode::Windowed);
        drawn = m.drawn;
        if (!m.engine.loadScene("Main_Menu")) {
            state.SkipWithError("the menu did not build");
            return;
        }
        m.engine.run(1, kFrame);
        // As after a first press of play in this run: the main page, no splash.
        if (Info_Prompter* flags = Info_Prompter::_instance()) flags->LoadOnlyMainPage = true;
        for (int trip = 1; trip <= 10; ++trip) {
            if (!roundTrip(m.engine)) {
                state.SkipWithError("a round trip did not come back to the main page");
                return;
            }
            if (trip == 1) first = residentMb();
            if (trip == 10) tenth = residentMb();
        }
        state.SetIterationTime(peakResidentMb());
    }
    state.counters["first_trip_mb"] = first;
    state.counters["tenth_trip_mb"] = tenth;
    state.SetLabel(drawn ? "window 1280 x 720" : "headless (no display)");
}

BENCHMARK(Process_RoundTripPeakMemory_MB)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void Process_GarageFrameMs(benchmark::State& state) {
    constexpr int kFrames = 600;
    std::vector<double> ms;
    bool drawn = false;
    for (auto _ : state) {
        MenuEngine m(RenderMode::Windowed);
        drawn = m.drawn;
        PrefsStore& prefs = *m.engine.system<PrefsStore>();
        prefs.writeInt(SavedRecord::FirstRunDone, 1);
        prefs.writeInt(SavedRecord::AdConsent, 1);  // no consent prompt over the garage
        if (!m.engine.loadScene("Main_Menu")) {
            state.SkipWithError("the menu did not build");
            return;
        }
        m.engine.run(1, kFrame);
        Main_Menu_Manger* menu = m.engine.findFirst<Main_Menu_Manger>();
        Garage_Manager* garage = m.engine.findFirst<Garage_Manager>();
        if (!menu || !garage) {
            state.SkipWithError("the menu has no garage");
            return;
        }
        menu->PlaySimple();
        m.engine.run(120, kFrame);  // the garage's opening slide and the camera's way in
        m.finish();
        ms.clear();
        for (int f = 0; f < kFrames; ++f) {
            // Browsing: the next bike every two seconds, so the turntable and camera move.
            if (f % 120 == 0) garage->DisplayNextBike();
            const auto start = std::chrono::steady_clock::now();
            m.engine.frame(kFrame);
            m.finish();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        state.SetIterationTime(ms[ms.size() / 2] / 1000.0);
    }
    state.counters["p99_ms"] = ms.empty() ? 0.0 : ms[ms.size() * 99 / 100];
    state.SetLabel(drawn ? "window 1280 x 720" : "headless (no display)");
}

BENCHMARK(Process_GarageFrameMs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace skid
