// The wait a player sits through: from choosing a level in the menu's level selection to the
// race's first frame drawn, with the real menu and race scenes, the loading screen's bar
// followed every frame. Drawn offscreen when a display can be opened (run under xvfb-run),
// else headless. Reported as Process_LevelLoadSeconds: real_time in seconds, and the counter
// bar_moves for the times the loading bar moved on the way (it must move at least three times).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "content/GameContext.h"
#include "content/Scenes.h"
#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"
#include "progress/Level_Manager.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct MenuEngine {
    MenuEngine() {
        engine.log().setEcho(false);
        engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(engine.log()));
        engine.addSystem<Input>();
        ui = &engine.addSystem<UiSystem>();
        (void)ui->loadFonts(test::fontDir());
        engine.addSystem<PhysicsWorld>();
        engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = true});
        RendererSettings s;
        drawn = std::getenv("DISPLAY") != nullptr;
        s.mode = drawn ? RenderMode::Offscreen : RenderMode::Headless;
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

} // namespace
} // namespace skid
