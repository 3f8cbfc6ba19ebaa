/*
 * Takes a run from its parsed flags to an exit code. runGame reads the data into a GameData,
 * checks the flags against it, has wireEngine build the engine, loads the first scene and then
 * runs frames, in real time for a window and in fixed steps otherwise; the report is filled from
 * what the last scene holds. Refused data, whether found at loading or by a scene, ends in
 * endRefused when an engine has been built. The scene context points at the sounds, surfaces and
 * effects that runGame holds, so these have to stay in place while scenes run.
 */
#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopAdWiring.h"
#include "app/FrameClock.h"
#include "app/RefusalScreen.h"
#include "app/RunReport.h"
#include "ads/AdSettings.h"
#include "content/GameCatalogue.h"
#include "content/GameContext.h"
#include "content/GameSounds.h"
#include "content/Scenes.h"
#include "content/EffectsData.h"
#include "content/SurfaceTable.h"
#include "frontend/Main_Menu_Manger.h"
#include "frontend/MenuScreens.h"
#include "frontend/PlayerSettings.h"
#include "frontend/SavedRecord.h"
#include "frontend/SettingsApplier.h"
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
#include "platform/services/DesktopAdSettings.h"
#include "platform/services/SdlUrlOpener.h"
#include "platform/ui/FontFolder.h"
#include "platform/ui/UiSystem.h"
#include "progress/myAchievements.h"
#include "race/Menu_Manager.h"
#include "race/RideStatus.h"

namespace skid {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every frame without a window advances the game by this fixed step, so the simulated time depends
// on the frame count and not on the machine's speed.
constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A headless ride without --frames stops when every rider is home, or after this long.
constexpr long kHeadlessRideFrameCap = 60L * 60 * 20;
// 600 steps of a sixtieth are 10 seconds of game time; the ride cap of 72000 steps is 20 minutes.
constexpr long kHeadlessDefaultFrames = 600;

// Either an X11 or a Wayland display will do. A variable that is set but empty counts as none.
bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Everything the game reads before it builds a scene, each refused with its file, field and
// reason. Read before any window opens, so that a bad value on the command line is answered
// at once; what is refused is shown in the window once it is open.
struct GameData {
    fs::path assets;
    // Read last, so a catalogue that is present means everything else was accepted too. After a
    // refusal, the part that failed and those due after it stay unset, and users of this struct
    // have to allow for that.
    std::optional<GameCatalogue> catalogue;
    std::optional<SurfaceTable> surfaces;
    std::optional<EffectsData> effects;
    std::optional<myAchievements> achievements;
    std::optional<AdSettings> ads;
    std::optional<DesktopAdSettings> desktopAds;
    // Set only when loading stopped early, so it never appears together with a catalogue.
    std::optional<DataError> refused;

    // Stops at the first refusal and returns what was read until then. With a bad
    // achievements.json, for example, surfaces and effects are set while the achievements, both ad
    // settings and the catalogue are not.
    static GameData load(const std::string& assetsFlag) {
        GameData d;
        LoadResult<fs::path> assets = findAssetFolder(assetFolderSourcesFromEnvironment(assetsFlag));
        if (!assets.ok()) return d.refuse(assets.error());
        d.assets = assets.value();
        const std::string data = (d.assets / "data").string();
        LoadResult<SurfaceTable> surfaces = SurfaceTable::loadFile(data + "/surfaces.json");
        if (!surfaces.ok()) return d.refuse(surfaces.error());
        d.surfaces = std::move(surfaces.value());
        LoadResult<EffectsData> effects = EffectsData::loadFile(EffectsData::fileIn(d.assets.string()));
        if (!effects.ok()) return d.refuse(effects.error());
        d.effects = std::move(effects.value());
        LoadResult<myAchievements> achievements = myAchievements::loadFile(data + "/achievements.json");
        if (!achievements.ok()) return d.refuse(achievements.error());
        d.achievements = std::move(achievements.value());
        LoadResult<AdSettings> ads = AdSettings::loadFile(data + "/" + AdSettings::fileName);
        if (!ads.ok()) return d.refuse(ads.error());
        d.ads = std::move(ads.value());
        // This file need not lie in the asset folder: an environment variable can name another
        // one.
        LoadResult<DesktopAdSettings> desktopAds = DesktopAdSettings::loadFile(DesktopAdWiring::settingsFile(d.assets.string()));
        if (!desktopAds.ok()) return d.refuse(desktopAds.error());
        d.desktopAds = std::move(desktopAds.value());
        // The catalogue is loaded with the surface table at hand, so the surfaces have to be read
        // before it.
        LoadResult<GameCatalogue> catalogue = GameCatalogue::load(d.assets.string(), &*d.surfaces);
        if (!catalogue.ok()) return d.refuse(catalogue.error());
        d.catalogue = std::move(catalogue.value());
        return d;
    }

private:
    GameData& refuse(DataError why) {
        refused = std::move(why);
        // Returning the object lets load note the reason and hand back the partial data in one
        // statement.
        return *this;
    }
};

// The saved record: the player's folder, or memory only when no folder can be had. Returns
// the folder, empty when there is none.
fs::path openSavedRecord(Engine& engine, const std::string& dataDirFlag) {
    const LoadResult<fs::path> folder = resolveDataFolder(dataFolderSourcesFromEnvironment(dataDirFlag));
    if (!folder.ok()) {
        engine.log().error(folder.error().message() + "; progress will not be saved in this run");
        // A store is registered on this path as well, so later code finds a PrefsStore with or
        // without a folder.
        engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(engine.log()));
        return {};
    }
    PrefsOpenResult opened = PrefsStore::openInFolder(folder.value(), engine.log());
    engine.addSystemAs<PrefsStore>(std::move(opened.store));
    return folder.value();
}

// The desktop stand-in for the game-services platform keeps its state beside the record.
void addAchievementReporter(Engine& engine, const fs::path& dataFolder, const myAchievements* ids) {
    DesktopAchievements::Settings settings;
    // Without a folder the state file keeps its default. The ids are null when the achievements
    // were refused or never read, and the titles then keep theirs.
    if (!dataFolder.empty()) settings.stateFile = dataFolder / DesktopAchievements::fileName;
    if (ids) settings.titles = ids->titlesById();
    engine.addSystemAs<AchievementReporter>(std::make_unique<DesktopAchievements>(settings, engine.log()));
}

// Decides which flag wins when several are given: --test-ride before --track before --level. With
// --track 2 --level 5 the practice ride starts.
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
    // The positions printed here and below are the numbers that the flags accept.
    for (size_t i = 0; i < c.tracks.size(); ++i)
        std::printf("  %2zu  %s%s\n", i, c.tracks[i].name.c_str(), c.tracks[i].reversible ? "  (also reversed)" : "");
    std::printf("Bikes (--bike N):\n");
    for (size_t i = 0; i < c.bikes.size(); ++i) std::printf("  %2zu  %s\n", i, c.bikes[i].name.c_str());
    std::printf("Levels (--level N):\n");
    for (int i = 0; i < c.levelCount(); ++i)
        std::printf("  %2d  %s  (%s)\n", i, c.levels.levels[static_cast<size_t>(i)].record.name.c_str(),
                    raceKindName(raceKindOf(i)));
}

void printRefusal(const DataError& why) {
    std::fprintf(stderr, "skidline: refused data: %s\n", why.message().c_str());
}

void fillRiders(Engine& engine, RunReport& report) {
    auto* status = engine.findFirst<RideStatus>();
    // A scene without a RideStatus, such as one with no ride in it, leaves the riders and the race
    // time as they were.
    if (!status) return;
    for (const RiderStatus& r : status->riders())
        report.riders.push_back(RiderReport{r.name, r.isPlayer, r.currentIndex, r.finished, r.resets, r.place, r.raceTime});
    // 0 when the player has no race time yet.
    report.raceTime = status->playerRaceTime().value_or(0.0);
}

// A race's result, when the race scene has shown one.
void fillRace(RunReport& report) {
    const Menu_Manager* mm = Menu_Manager::instance;
    // Both an instance and a current level are needed; otherwise the report gets no race at all,
    // which differs from a race that is "unfinished".
    if (!mm || !mm->currentLevel()) return;
    RaceReport race;
    race.level = mm->currentLevelIndex;
    race.kind = raceKindName(raceKindOf(mm->currentLevelIndex));
    // Holds until an outcome exists. A run cut short by --frames keeps it, along with the default
    // position, time, coins and stars.
    race.result = "unfinished";
    if (const auto& o = mm->outcome()) {
        race.result = o->won ? "won" : "lost";
        race.position = mm->finishingPosition();
        race.raceTime = mm->recordedTime();
        // The doubling is applied here to the outcome's total: 150 coins are reported as 300 once
        // doubled.
        race.coinsEarned = o->total() * (mm->doubled() ? 2 : 1);
        race.stars = o->stars;
    }
    report.race = race;
}

// A run that ended in the menu: what is up and what the menu runs with.
void fillMenu(Engine& engine, RunReport& report) {
    const Main_Menu_Manger* m = engine.findFirst<Main_Menu_Manger>();
    const PrefsStore* prefs = engine.system<PrefsStore>();
    // Outside the menu scene there is nothing to describe, and the report's menu part is left
    // alone.
    if (!m || !prefs) return;
    MenuReport menu;
    const MenuScreens* screens = engine.findFirst<MenuScreens>();
    const MenuScreens::Screen up = screens ? screens->screen() : MenuScreens::Screen::MainPage;
    // A screen that is neither the splash nor the garage is reported as the main page, as is a
    // menu without a MenuScreens object.
    menu.screen = up == MenuScreens::Screen::Splash ? "splash" : up == MenuScreens::Screen::Garage ? "garage" : "main page";
    menu.coins = prefs->readInt(SavedRecord::Money);
    menu.music = m->musicOn;
    menu.sound = m->soundOn;
    // Only the stored value 1 means tilt; other values are reported as touch.
    menu.controls = prefs->readInt(SavedRecord::Controls) == 1 ? "tilt" : "touch";
    const PlayerSettings s = PlayerSettings::read(*prefs);
    menu.volumePercent = s.volumePercent;
    // Asks for the level in effect with these settings instead of reporting the saved field
    // directly. A result that is neither low nor medium is written as high.
    const int graphics = SettingsApplier::graphicsInEffect(engine, s);
    menu.graphics = graphics == PlayerSettings::kLow ? "low" : graphics == PlayerSettings::kMedium ? "medium" : "high";
    menu.renderScalePercent = s.renderScalePercent;
    menu.tiltPercent = s.tiltPercent;
    menu.fullscreen = s.fullscreen;
    menu.touchButtons = s.touchButtonsShown;
    report.menu = menu;
}

// Uses the system clock, unlike the durations in this code: a steady clock has no fixed origin, so
// its readings could not be compared with times taken outside the process.
double secondsSinceEpoch() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool rideOver(Engine& engine) {
    auto* status = engine.findFirst<RideStatus>();
    // Without a RideStatus the answer is no, so a run is not ended for lack of riders to ask.
    return status && status->allFinished();
}

// The engine with every system of design.md, in its order. No renderer when it cannot start.
struct Wiring {
    // Owns the systems that renderer and sdlInput point to, so those pointers are good only as
    // long as this engine lives. Moving the struct keeps them valid, since the engine itself stays
    // where it is on the heap.
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    // Null unless the run has a window; users test it before asking for quit or focus news.
    SdlInputBackend* sdlInput = nullptr;
    fs::path fonts;
};

Wiring wireEngine(const CommandLine& options, const GameData& data, RenderMode mode) {
    Wiring w;
    w.engine = std::make_unique<Engine>();
    Engine& engine = *w.engine;
    engine.log().setEchoLevel(LogLevel::Warning);
    const fs::path dataFolder = openSavedRecord(engine, options.dataDir);
    // Achievements may be unset here, because the engine is also built to show a refusal.
    addAchievementReporter(engine, dataFolder, data.achievements ? &*data.achievements : nullptr);
    const bool windowed = mode == RenderMode::Windowed;
    if (windowed) {
        auto backend = std::make_unique<SdlInputBackend>();
        // The plain pointer has to be taken before the move below hands the backend over to Input.
        w.sdlInput = backend.get();
        engine.addSystem<Input>(std::move(backend));
    } else {
        engine.addSystem<Input>();
    }
    auto& ui = engine.addSystem<UiSystem>();
    w.fonts = findFontFolderFromEnvironment(data.assets);
    // Missing or unreadable fonts only cause a warning, and the run goes on.
    if (w.fonts.empty())
        engine.log().warning("no UI fonts in " + (data.assets / "fonts").string() +
                             " nor under $XDG_DATA_DIRS/fonts/truetype/dejavu (package fonts-dejavu-core): "
                             "texts will not draw");
    else if (Status loaded = ui.loadFonts(w.fonts.string()); !loaded.ok())
        engine.log().warning(loaded.error);
    engine.addSystem<PhysicsWorld>();
    // Sound is headless for a hidden window too, not just for a run without any drawing.
    engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = !windowed});
    RendererSettings rs;
    rs.mode = mode;
    rs.unseenEffectsRun = mode != RenderMode::Headless;
    w.renderer = &engine.addSystem<Renderer>(rs);
    if (Status started = w.renderer->start(); !started.ok()) {
        std::fprintf(stderr, "skidline: %s\n", started.error.c_str());
        // A null renderer is how callers learn of the failure. The engine is returned unfinished,
        // without overlays, ad systems or applied settings, so it must not go on to load scenes.
        w.renderer = nullptr;
        return w;
    }
    if (windowed) {
        // Developer markers (GizmoObject and the like), hidden until DebugLines::kToggleKey.
        w.renderer->addOverlay(&engine.addSystemAs<DebugDraw>(std::make_unique<DebugLines>()));
    }
    w.renderer->addOverlay(&ui);
    // Default ad settings are used when the data was refused before these were read, so that the
    // engine can still be completed for the refusal screen.
    DesktopAdWiring::install(engine, data.desktopAds.value_or(DesktopAdSettings{}));
    // A run without a window opens no browser: its links do nothing.
    if (windowed) engine.addSystemAs<UrlOpener>(std::make_unique<SdlUrlOpener>(engine.log()));
    // The player's volume, graphics and fullscreen, before the first frame is drawn.
    SettingsApplier::applySaved(engine);
    return w;
}

bool saveScreenshot(Renderer& renderer, const std::string& file) {
    // No file asked for counts as success, so callers need not test the option themselves.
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
    // With nothing to draw on, the message on the error stream is the whole answer.
    if (mode == RenderMode::Headless || !w.renderer) return kExitRefusedData;
    Engine& engine = *w.engine;
    RefusalScreen::show(engine, why);
    const Input* input = engine.system<Input>();
    // -1 stands for no limit. A hidden window gets a single frame, enough for the screenshot,
    // unless --frames asks for more.
    const long frames = options.frames.value_or(mode == RenderMode::Windowed ? -1 : 1);
    auto last = Clock::now();
    for (long i = 0; frames < 0 || i < frames; ++i) {
        const auto now = Clock::now();
        engine.frame(std::chrono::duration<float>(now - last).count());
        last = now;
        if (engine.quitRequested() || (w.sdlInput && w.sdlInput->quitRequested())) break;
        // Escape or Return closes the message as well as the window's own close request.
        if (input && (input->keyPressed(Key::Escape) || input->keyPressed(Key::Return))) break;
    }
    (void)saveScreenshot(*w.renderer, options.screenshotFile);
    return kExitRefusedData;
}

} // namespace

int runGame(const CommandLine& options) {
    const GameData data = GameData::load(options.assetsDir);
    // Answered before the display test and before any engine is built, so the listing works on a
    // machine without a screen.
    if (options.list) {
        if (data.refused) {
            printRefusal(*data.refused);
            return kExitRefusedData;
        }
        printListing(*data.catalogue);
        return kExitOk;
    }
    // Without a catalogue there is nothing to compare the numbers with, and the refusal is
    // reported further down instead.
    if (data.catalogue) {
        if (const std::optional<DataError> bad = checkChoices(options, *data.catalogue)) {
            std::fprintf(stderr, "skidline: %s\n%s", bad->message().c_str(), usageText().c_str());
            return kExitUsage;
        }
    }

    const RenderMode mode = renderMode(options);
    // Tested before the engine is wired, so a missing display gets advice on which flags to use.
    // Runs that draw nothing skip the test.
    if (mode != RenderMode::Headless && !haveDisplay()) {
        if (data.refused) printRefusal(*data.refused);
        if (mode == RenderMode::Offscreen)
            std::fprintf(stderr, "skidline: --screenshot draws the frame with the GPU, which needs a display, and none "
                                 "was found. Run under xvfb-run, or leave out --screenshot.\n");
        else
            std::fprintf(stderr, "skidline: no display found. Run with --headless (or under xvfb-run).\n");
        // Refused data decides the exit code even when the display is missing as well.
        return data.refused ? kExitRefusedData : kExitFailed;
    }
    // Starts after the data has been read, so the reported wall time covers wiring, scene loading
    // and frames but not the reading of the files.
    const auto wallStart = Clock::now();
    Wiring w = wireEngine(options, data, mode);
    // Has to come before the renderer test: endRefused copes with a missing renderer and keeps the
    // exit code for refused data. Past this line nothing was refused, so each optional in data
    // holds a value and can be dereferenced.
    if (data.refused) return endRefused(w, options, mode, *data.refused);
    if (!w.renderer) return kExitFailed;
    Engine& engine = *w.engine;
    data.catalogue->logStrays(engine.log());

    SoundBank sounds;
    // The bank has to be filled before its names are listed for preloading below.
    GameSounds::addTo(sounds, *data.surfaces);
    // The clips go to the sound device one a frame once the ride is on screen, rather than all
    // before its first frame: start-up stays short and no first play stalls a frame later.
    std::vector<std::string> preloads = mode == RenderMode::Windowed ? sounds.names() : std::vector<std::string>{};
    AudioSystem* audio = engine.system<AudioSystem>();
    GameContext context;
    context.assetsDir = data.assets.string();
    context.fontDir = w.fonts.string();
    context.sounds = &sounds;
    context.surfaces = &*data.surfaces;
    context.effects = &*data.effects;
    context.headless = mode != RenderMode::Windowed;
    context.autopilot = options.autopilot;
    // The 0 is only a default for the context. firstScene looks at the flags themselves, so an
    // absent --track does not start a practice ride on track 0.
    context.track = options.track.value_or(0);
    context.reversed = options.reversed;
    context.bike = options.bike.value_or(0);
    // Stays optional, unlike the track and the bike, so scenes can tell that no level was asked
    // for.
    context.level = options.level;
    context.seed = options.seed;
    context.riders = options.riders.value_or(context.riders);
    // The garage's development keys (coins, resets) wipe a record at a key press: a developer's
    // game only, never a player's.
    context.developerKeys = options.developer;
    context.achievements = *data.achievements;
    context.ads = *data.ads;
    // Scenes are loaded by name, so they have to be registered before loadScene below, and the
    // context has to be complete by now.
    registerScenes(engine, context);
    if (!engine.loadScene(firstScene(options))) {
        // A refusal by the scene carries a reason to show; a failure without one has just the exit
        // code.
        if (engine.sceneRefusal()) return endRefused(w, options, mode, *engine.sceneRefusal());
        return kExitFailed;
    }

    FrameClock frameTimes;
    std::optional<double> firstFrameAt;
    // The flags that start on a track. It lets a run without a window end once all riders have
    // finished.
    const bool ride = options.track.has_value() || options.testRide || options.level.has_value();
    if (mode == RenderMode::Windowed) {
        auto last = Clock::now();
        // Without --frames the loop has no limit and ends through the breaks below.
        for (long i = 0; !options.frames || i < *options.frames; ++i) {
            const auto now = Clock::now();
            // The step is the time between the starts of two frames, so it includes the work done
            // after the previous frame. The first step is close to zero.
            engine.frame(std::chrono::duration<float>(now - last).count());
            last = now;
            // Measures the engine's frame alone; preloading and focus handling fall outside the
            // sample.
            frameTimes.add(std::chrono::duration<double>(Clock::now() - now).count());
            if (i == 0) firstFrameAt = secondsSinceEpoch();
            // One clip per frame, taken from the end of the list: 40 clips are done after 40
            // frames.
            if (!preloads.empty() && audio) {
                audio->preload(sounds.clip(preloads.back()));
                preloads.pop_back();
            }
            if (engine.sceneRefusal() || engine.quitRequested() || (w.sdlInput && w.sdlInput->quitRequested())) break;
            // A window that loses the focus pauses the game, as a phone app sent to the back.
            if (const auto focus = w.sdlInput ? w.sdlInput->takeFocusChange() : std::nullopt) engine.setAppPaused(!*focus);
        }
    } else {
        // A test ride gets the shorter default of 600 frames, though it too can end sooner when
        // its riders have finished.
        const long frames = options.frames.value_or(options.track || options.level ? kHeadlessRideFrameCap
                                                                                    : kHeadlessDefaultFrames);
        // Nothing waits between frames, so the game runs as fast as the machine can compute it.
        for (long i = 0; i < frames && !engine.quitRequested() && !engine.sceneRefusal(); ++i) {
            const auto start = Clock::now();
            engine.frame(kHeadlessFrame);
            if (i == 0) firstFrameAt = secondsSinceEpoch();
            // Without drawing, a frame's duration says nothing about display speed, so no samples
            // are taken and the report's frame times stay unset.
            if (mode == RenderMode::Offscreen) frameTimes.add(std::chrono::duration<double>(Clock::now() - start).count());
            // An explicit --frames is kept to even after all riders have finished.
            if (!options.frames && ride && rideOver(engine)) break;
        }
    }
    // A scene loaded later in the run (a race from the menu) may refuse its data too.
    if (engine.sceneRefusal()) return endRefused(w, options, mode, *engine.sceneRefusal());

    // Done before the report, so a failed screenshot ends the run with no report written.
    if (!saveScreenshot(*w.renderer, options.screenshotFile)) return kExitFailed;

    RunReport report;
    report.frames = engine.time().frameCount;
    report.simulatedSeconds = engine.time().time;
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    report.scene = engine.currentScene();
    // Each of these three fills its part only when the last scene has the objects it reads, so a
    // menu run and a race give differently filled reports.
    fillRiders(engine, report);
    fillRace(report);
    fillMenu(engine, report);
    report.firstFrameAt = firstFrameAt;
    // quantileMs would answer 0 without samples, which would read as a measured time, so the
    // fields are then left alone.
    if (!frameTimes.empty()) {
        report.frameTimeMedianMs = frameTimes.quantileMs(0.5);
        report.frameTimeP99Ms = frameTimes.quantileMs(0.99);
    }
    if (!options.reportFile.empty()) {
        std::string error;
        // A report that was asked for but could not be written fails the run, although the game
        // itself ran to its end.
        if (!writeReport(report, options.reportFile, error)) {
            std::fprintf(stderr, "skidline: %s\n", error.c_str());
            return kExitFailed;
        }
    }
    return kExitOk;
}

} // namespace skid
