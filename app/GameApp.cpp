#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/FrameClock.h"
#include "app/RunReport.h"
#include "content/GameContext.h"
#include "content/GameSounds.h"
#include "race/Menu_Manager.h"
#include "race/RideStatus.h"
#include "content/Scenes.h"
#include "content/SurfaceTable.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/AssetFolder.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Renderer.h"
#include "platform/services/DesktopAchievements.h"
#include "platform/services/DesktopAdService.h"
#include "platform/ui/FontFolder.h"
#include "platform/ui/UiSystem.h"
#include "progress/myAchievements.h"
#include "race/RideStatus.h"

namespace skid {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// The exit status of a run whose data files were refused.
constexpr int kRefusedData = 3;
// A headless ride without --frames stops when every rider is home, or after this long.
constexpr long kHeadlessRideFrameCap = 60L * 60 * 20;
constexpr long kHeadlessDefaultFrames = 600;
// The exit status of a run that cannot have its data.
constexpr int kExitDataRefused = 3;

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The saved record: the player's folder, or memory only when no folder can be had. Returns
// the folder, empty when there is none.
std::filesystem::path openSavedRecord(Engine& engine, const std::string& dataDirFlag) {
    const DataFolderResult folder = resolveDataFolder(dataFolderSourcesFromEnvironment(dataDirFlag));
    if (!folder.ok()) {
        engine.log().error(folder.error + "; progress will not be saved in this run");
        engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(engine.log()));
        return {};
    }
    PrefsOpenResult opened = PrefsStore::openInFolder(folder.folder, engine.log());
    engine.addSystemAs<PrefsStore>(std::move(opened.store));
    return folder.folder;
}

// The desktop stand-in for the game-services platform keeps its state beside the record.
void addAchievementReporter(Engine& engine, const std::filesystem::path& dataFolder, const myAchievements& ids) {
    DesktopAchievements::Settings settings;
    if (!dataFolder.empty()) settings.stateFile = dataFolder / DesktopAchievements::fileName;
    settings.titles = ids.titlesById();
    engine.addSystemAs<AchievementReporter>(std::make_unique<DesktopAchievements>(settings, engine.log()));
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

void fillRiders(Engine& engine, RunReport& report) {
    auto* status = engine.findFirst<RideStatus>();
    if (!status) return;
    for (const RiderStatus& r : status->riders())
        report.riders.push_back(RiderReport{r.name, r.isPlayer, r.currentIndex, r.finished, r.resets, r.place, r.raceTime});
    report.raceTime = status->playerRaceTime().value_or(0.0);
}

// A race's result, when the race scene has shown one.
void fillRace(RunReport& report) {
    const Menu_Manager* mm = Menu_Manager::instance;
    if (!mm || !mm->currentLevel()) return;
    RaceReport race;
    race.level = mm->currentLevelIndex;
    race.kind = raceKindName(raceKindOf(mm->currentLevelIndex));
    race.result = "unfinished";
    if (const auto& o = mm->outcome()) {
        race.result = o->won ? "won" : "lost";
        race.position = mm->finishingPosition();
        race.raceTime = mm->recordedTime();
        race.coinsEarned = o->total() * (mm->doubled() ? 2 : 1);
        race.stars = o->stars;
    }
    report.race = race;
}

// Advertising on this desktop: the overlay, its video outcome from SKIDLINE_AD_VIDEO
// ("completed", "skipped" or "unavailable"; completed when unset).
DesktopAdSettings adSettings(Engine& engine) {
    DesktopAdSettings s;
    if (const char* v = std::getenv("SKIDLINE_AD_VIDEO"); v && *v && !DesktopAdSettings::parseOutcome(v, s.videoOutcome))
        engine.log().warning(std::string("SKIDLINE_AD_VIDEO: \"") + v + "\" is not completed, skipped or unavailable");
    return s;
}

bool rideOver(Engine& engine) {
    auto* status = engine.findFirst<RideStatus>();
    return status && status->allFinished();
}

} // namespace

int runGame(const CommandLine& options) {
    const AssetFolderResult assets = findAssetFolder(assetFolderSourcesFromEnvironment(options.assetsDir));
    if (!assets.ok()) {
        std::fprintf(stderr, "skidline: %s\n", assets.error.c_str());
        return kExitDataRefused;
    }
    const RenderMode mode = renderMode(options);
    if (mode != RenderMode::Headless && !haveDisplay()) {
        std::fprintf(stderr, "skidline: no display found. Run with --headless (or under xvfb-run).\n");
        return 1;
    }
    const auto wallStart = Clock::now();
    const auto achievements = myAchievements::loadFile((assets.folder / "data/achievements.json").string());
    if (!achievements.ok()) {
        std::fprintf(stderr, "skidline: %s\n", achievements.error().message().c_str());
        return kExitDataRefused;
    }
    Engine engine;
    engine.log().setEchoLevel(LogLevel::Warning);
    const std::filesystem::path dataFolder = openSavedRecord(engine, options.dataDir);
    addAchievementReporter(engine, dataFolder, achievements.value());

    const bool windowed = mode == RenderMode::Windowed;
    SdlInputBackend* sdlInput = nullptr;
    if (windowed) {
        auto backend = std::make_unique<SdlInputBackend>();
        sdlInput = backend.get();
        engine.addSystem<Input>(std::move(backend));
    } else {
        engine.addSystem<Input>();
    }
    auto& ui = engine.addSystem<UiSystem>();
    const std::filesystem::path fonts = findFontFolderFromEnvironment(assets.folder);
    if (fonts.empty())
        engine.log().warning("no UI fonts in " + (assets.folder / "fonts").string() +
                             " nor under $XDG_DATA_DIRS/fonts/truetype/dejavu (package fonts-dejavu-core): "
                             "texts will not draw");
    else if (Status loaded = ui.loadFonts(fonts.string()); !loaded.ok())
        engine.log().warning(loaded.error);
    engine.addSystem<PhysicsWorld>();
    engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = !windowed});
    RendererSettings rs;
    rs.mode = mode;
    auto& renderer = engine.addSystem<Renderer>(rs);
    if (Status started = renderer.start(); !started.ok()) {
        std::fprintf(stderr, "skidline: %s\n", started.error.c_str());
        return 1;
    }
    if (windowed) {
        // Developer markers (GizmoObject and the like), hidden until DebugLines::kToggleKey.
        renderer.addOverlay(&engine.addSystemAs<DebugDraw>(std::make_unique<DebugLines>()));
    }
    renderer.addOverlay(&ui);
    engine.addSystemAs<AdService>(std::make_unique<DesktopAdService>(adSettings(engine)));

    GameContext context;
    context.assetsDir = assets.folder.string();
    const LoadResult<SurfaceTable> surfaces = SurfaceTable::loadFile(context.assetsDir + "/data/surfaces.json");
    if (!surfaces.ok()) {
        std::fprintf(stderr, "skidline: %s\n", surfaces.error().message().c_str());
        return kExitDataRefused;
    }
    SoundBank sounds;
    GameSounds::addTo(sounds, surfaces.value());
    if (windowed) sounds.renderAll();
    context.fontDir = fonts.string();
    context.sounds = &sounds;
    context.surfaces = &surfaces.value();
    context.headless = !windowed;
    context.autopilot = options.autopilot;
    context.track = options.track.value_or(0);
    context.reversed = options.reversed;
    context.bike = options.bike.value_or(0);
    context.level = options.level;
    context.seed = options.seed;
    context.achievements = achievements.value();
    registerScenes(engine, context);
    if (!engine.loadScene(firstScene(options))) return 1;

    FrameClock frameTimes;
    const bool ride = options.track.has_value() || options.testRide || options.level.has_value();
    if (windowed) {
        auto last = Clock::now();
        for (long i = 0; !options.frames || i < *options.frames; ++i) {
            const auto now = Clock::now();
            engine.frame(std::chrono::duration<float>(now - last).count());
            last = now;
            frameTimes.add(std::chrono::duration<double>(Clock::now() - now).count());
            if (engine.quitRequested() || (sdlInput && sdlInput->quitRequested())) break;
            // A window that loses the focus pauses the game, as a phone app sent to the back.
            if (const auto focus = sdlInput ? sdlInput->takeFocusChange() : std::nullopt) engine.setAppPaused(!*focus);
        }
    } else {
        const long frames = options.frames.value_or(options.track || options.level ? kHeadlessRideFrameCap
                                                                                    : kHeadlessDefaultFrames);
        for (long i = 0; i < frames && !engine.quitRequested(); ++i) {
            const auto start = Clock::now();
            engine.frame(kHeadlessFrame);
            if (mode == RenderMode::Offscreen) frameTimes.add(std::chrono::duration<double>(Clock::now() - start).count());
            if (!options.frames && ride && rideOver(engine)) break;
        }
    }

    if (!options.screenshotFile.empty()) {
        if (Status shot = renderer.saveScreenshot(options.screenshotFile); !shot.ok()) {
            std::fprintf(stderr, "skidline: %s\n", shot.error.c_str());
            return 1;
        }
    }

    RunReport report;
    report.frames = engine.time().frameCount;
    report.simulatedSeconds = engine.time().time;
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    report.scene = engine.currentScene();
    fillRiders(engine, report);
    fillRace(report);
    if (!frameTimes.empty()) {
        report.frameTimeMedianMs = frameTimes.quantileMs(0.5);
        report.frameTimeP99Ms = frameTimes.quantileMs(0.99);
    }
    if (!options.reportFile.empty()) {
        std::string error;
        if (!writeReport(report, options.reportFile, error)) {
            std::fprintf(stderr, "skidline: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace skid
