#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/FrameClock.h"
#include "app/RefusalScreen.h"
#include "app/RunReport.h"
#include "content/GameCatalogue.h"
#include "content/GameContext.h"
#include "content/RideStatus.h"
#include "content/Scenes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace skid {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A headless ride without --frames stops when every rider is home, or after this long.
constexpr long kHeadlessRideFrameCap = 60L * 60 * 20;
constexpr long kHeadlessDefaultFrames = 600;

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The saved record: the player's folder, or memory only when no folder can be had.
void openSavedRecord(Engine& engine, const std::string& dataDirFlag) {
    const LoadResult<std::filesystem::path> folder = resolveDataFolder(dataFolderSourcesFromEnvironment(dataDirFlag));
    if (!folder.ok()) {
        engine.log().error(folder.error().message() + "; progress will not be saved in this run");
        engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(engine.log()));
        return;
    }
    PrefsOpenResult opened = PrefsStore::openInFolder(folder.value(), engine.log());
    engine.addSystemAs<PrefsStore>(std::move(opened.store));
}

std::string firstScene(const CommandLine& o) {
    if (o.testRide) return "Test_Ride";
    if (o.track) return "Practice";
    if (o.level) return "Main_Game";
    return "Main_Menu";
}

RenderMode renderMode(const CommandLine& o) {
    if (!o.headless) return RenderMode::Windowed;
    // A headless run that asks for a screenshot draws into a hidden window.
    return o.screenshotFile.empty() ? RenderMode::Headless : RenderMode::Offscreen;
}

void printListing(const GameCatalogue& c) {
    std::printf("Tracks (--track N; --reversed where it says so):\n");
    for (size_t i = 0; i < c.tracks.size(); ++i)
        std::printf("  %2zu  %s%s\n", i, c.tracks[i].name.c_str(), c.tracks[i].reversible ? "  (also reversed)" : "");
    std::printf("Bikes (--bike N):\n");
    for (size_t i = 0; i < c.bikes.size(); ++i) std::printf("  %2zu  %s\n", i, c.bikes[i].name.c_str());
    std::printf("Levels (--level N): 0 ... %d\n", c.levels - 1);
}

void printRefusal(const DataError& why) {
    std::fprintf(stderr, "skidline: refused data: %s\n", why.message().c_str());
}

void fillRiders(Engine& engine, RunReport& report) {
    auto* status = engine.findFirst<RideStatus>();
    if (!status) return;
    for (const RiderStatus& r : status->riders())
        report.riders.push_back(RiderReport{r.name, r.isPlayer, r.currentIndex, r.finished, r.resets});
    report.raceTime = status->playerRaceTime().value_or(0.0);
}

bool rideOver(Engine& engine) {
    auto* status = engine.findFirst<RideStatus>();
    return status && status->allFinished();
}

// The engine with every system of design.md, in its order. Empty when no renderer starts.
struct Wiring {
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    SdlInputBackend* sdlInput = nullptr;
};

Wiring wireEngine(const CommandLine& options, const GamePaths& paths, RenderMode mode) {
    Wiring w;
    w.engine = std::make_unique<Engine>();
    Engine& engine = *w.engine;
    engine.log().setEchoLevel(LogLevel::Warning);
    openSavedRecord(engine, options.dataDir);
    if (mode == RenderMode::Windowed) {
        auto backend = std::make_unique<SdlInputBackend>();
        w.sdlInput = backend.get();
        engine.addSystem<Input>(std::move(backend));
    } else {
        engine.addSystem<Input>();
    }
    auto& ui = engine.addSystem<UiSystem>();
    if (Status fonts = ui.loadFonts(paths.fontDir); !fonts.ok()) engine.log().warning(fonts.error);
    engine.addSystem<PhysicsWorld>();
    engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = mode != RenderMode::Windowed});
    RendererSettings rs;
    rs.mode = mode;
    w.renderer = &engine.addSystem<Renderer>(rs);
    if (Status started = w.renderer->start(); !started.ok()) {
        std::fprintf(stderr, "skidline: %s\n", started.error.c_str());
        w.renderer = nullptr;
        return w;
    }
    w.renderer->addOverlay(&ui);
    return w;
}

bool saveScreenshot(Renderer& renderer, const std::string& file) {
    if (file.empty()) return true;
    if (Status shot = renderer.saveScreenshot(file); !shot.ok()) {
        std::fprintf(stderr, "skidline: %s\n", shot.error.c_str());
        return false;
    }
    return true;
}

// A window shows why until the player closes it (or --frames runs out); a hidden one draws
// the message once for its screenshot. No report is written: nothing was ridden.
int endRefused(Wiring& w, const CommandLine& options, RenderMode mode, const DataError& why) {
    printRefusal(why);
    if (mode == RenderMode::Headless || !w.renderer) return kExitRefusedData;
    Engine& engine = *w.engine;
    RefusalScreen::show(engine, why);
    const Input* input = engine.system<Input>();
    const long frames = options.frames.value_or(mode == RenderMode::Windowed ? -1 : 1);
    auto last = Clock::now();
    for (long i = 0; frames < 0 || i < frames; ++i) {
        const auto now = Clock::now();
        engine.frame(std::chrono::duration<float>(now - last).count());
        last = now;
        if (engine.quitRequested() || (w.sdlInput && w.sdlInput->quitRequested())) break;
        if (input && (input->keyPressed(Key::Escape) || input->keyPressed(Key::Return))) break;
    }
    (void)saveScreenshot(*w.renderer, options.screenshotFile);
    return kExitRefusedData;
}

} // namespace

GamePaths GamePaths::installed() { return {SKID_ASSETS_DIR, SKID_FONT_DIR}; }

int runGame(const CommandLine& options, const GamePaths& paths) {
    const LoadResult<GameCatalogue> catalogue = GameCatalogue::load(paths.assetsDir);
    if (catalogue.ok() && options.list) {
        printListing(catalogue.value());
        return kExitOk;
    }
    if (!catalogue.ok() && options.list) {
        printRefusal(catalogue.error());
        return kExitRefusedData;
    }
    if (catalogue.ok()) {
        if (const std::optional<DataError> bad = checkChoices(options, catalogue.value())) {
            std::fprintf(stderr, "skidline: %s\n%s", bad->message().c_str(), usageText().c_str());
            return kExitUsage;
        }
    }

    const RenderMode mode = renderMode(options);
    if (mode != RenderMode::Headless && !haveDisplay()) {
        if (!catalogue.ok()) printRefusal(catalogue.error());
        if (mode == RenderMode::Offscreen)
            std::fprintf(stderr, "skidline: --screenshot draws the frame with the GPU, which needs a display, and none "
                                 "was found. Run under xvfb-run, or leave out --screenshot.\n");
        else
            std::fprintf(stderr, "skidline: no display found. Run with --headless (or under xvfb-run).\n");
        return catalogue.ok() ? kExitFailed : kExitRefusedData;
    }
    const auto wallStart = Clock::now();
    Wiring w = wireEngine(options, paths, mode);
    if (!catalogue.ok()) return endRefused(w, options, mode, catalogue.error());
    if (!w.renderer) return kExitFailed;
    Engine& engine = *w.engine;
    catalogue.value().logStrays(engine.log());

    SoundBank sounds;
    if (mode == RenderMode::Windowed) sounds.renderAll();
    GameContext context;
    context.assetsDir = paths.assetsDir;
    context.fontDir = paths.fontDir;
    context.sounds = &sounds;
    context.headless = mode != RenderMode::Windowed;
    context.autopilot = options.autopilot;
    context.track = options.track.value_or(0);
    context.reversed = options.reversed;
    context.bike = options.bike.value_or(0);
    context.seed = options.seed;
    registerScenes(engine, context);
    if (!engine.loadScene(firstScene(options))) {
        if (engine.sceneRefusal()) return endRefused(w, options, mode, *engine.sceneRefusal());
        return kExitFailed;
    }

    FrameClock frameTimes;
    const bool ride = options.track.has_value() || options.testRide;
    if (mode == RenderMode::Windowed) {
        auto last = Clock::now();
        for (long i = 0; !options.frames || i < *options.frames; ++i) {
            const auto now = Clock::now();
            engine.frame(std::chrono::duration<float>(now - last).count());
            last = now;
            frameTimes.add(std::chrono::duration<double>(Clock::now() - now).count());
            if (engine.sceneRefusal() || engine.quitRequested() || (w.sdlInput && w.sdlInput->quitRequested())) break;
        }
    } else {
        const long frames = options.frames.value_or(options.track ? kHeadlessRideFrameCap : kHeadlessDefaultFrames);
        for (long i = 0; i < frames && !engine.quitRequested() && !engine.sceneRefusal(); ++i) {
            const auto start = Clock::now();
            engine.frame(kHeadlessFrame);
            if (mode == RenderMode::Offscreen) frameTimes.add(std::chrono::duration<double>(Clock::now() - start).count());
            if (!options.frames && ride && rideOver(engine)) break;
        }
    }
    // A scene loaded later in the run (a race from the menu) may refuse its data too.
    if (engine.sceneRefusal()) return endRefused(w, options, mode, *engine.sceneRefusal());

    if (!saveScreenshot(*w.renderer, options.screenshotFile)) return kExitFailed;

    RunReport report;
    report.frames = engine.time().frameCount;
    report.simulatedSeconds = engine.time().time;
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    report.scene = engine.currentScene();
    fillRiders(engine, report);
    if (!frameTimes.empty()) {
        report.frameTimeMedianMs = frameTimes.quantileMs(0.5);
        report.frameTimeP99Ms = frameTimes.quantileMs(0.99);
    }
    if (!options.reportFile.empty()) {
        std::string error;
        if (!writeReport(report, options.reportFile, error)) {
            std::fprintf(stderr, "skidline: %s\n", error.c_str());
            return kExitFailed;
        }
    }
    return kExitOk;
}

} // namespace skid
