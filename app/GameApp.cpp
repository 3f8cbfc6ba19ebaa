#include "app/GameApp.h"

#include <chrono>
#include <cstdio>

#include "app/RunReport.h"
#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"

namespace skid {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

void registerScenes(Engine& engine) {
    // The menu and the race are filled in by content/; until then the menu only does what its
    // start does to the saved record.
    engine.scenes().add("Main_Menu", [](SceneBuild& build) {
        build.step([&engine = build.engine()] {
            if (auto* prefs = engine.system<PrefsStore>()) SavedRecord::grantFirstRunCoins(*prefs);
        });
    });
    engine.scenes().add("Main_Game", [](SceneBuild&) {});
}

// The saved record: the player's folder, or memory only when no folder can be had.
void openSavedRecord(Engine& engine, const std::string& dataDirFlag) {
    const DataFolderResult folder = resolveDataFolder(dataFolderSourcesFromEnvironment(dataDirFlag));
    if (!folder.ok()) {
        engine.log().error(folder.error + "; progress will not be saved in this run");
        engine.addSystemAs<PrefsStore>(PrefsStore::inMemory(engine.log()));
        return;
    }
    PrefsOpenResult opened = PrefsStore::openInFolder(folder.folder, engine.log());
    engine.addSystemAs<PrefsStore>(std::move(opened.store));
}

} // namespace

int runGame(const CommandLine& options) {
    if (!options.headless) {
        std::fprintf(stderr, "skidline: no window support in this build yet; run with --headless\n");
        return 1;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    Engine engine;
    openSavedRecord(engine, options.dataDir);
    registerScenes(engine);
    engine.loadScene("Main_Menu");

    const long frames = options.frames.value_or(600);
    for (long i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame(kHeadlessFrame);

    RunReport report;
    report.frames = engine.time().frameCount;
    report.simulatedSeconds = engine.time().time;
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    report.scene = engine.currentScene();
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
