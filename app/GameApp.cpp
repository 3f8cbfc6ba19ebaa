#include "app/GameApp.h"

#include <chrono>
#include <cstdio>

#include "app/RunReport.h"
#include "platform/core/Engine.h"

namespace skid {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

void registerScenes(Engine& engine) {
    // The menu and the race are filled in by content/; until then they are empty scenes.
    engine.scenes().add("Main_Menu", [](SceneBuild&) {});
    engine.scenes().add("Main_Game", [](SceneBuild&) {});
}

} // namespace

int runGame(const CommandLine& options) {
    if (!options.headless) {
        std::fprintf(stderr, "skidline: no window support in this build yet; run with --headless\n");
        return 1;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    Engine engine;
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
