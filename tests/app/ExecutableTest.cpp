#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestAssets.h"

namespace fs = std::filesystem;

namespace {

int run(const std::string& args) { return skid::test::runGame(args); }

double clockSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

struct FlagCase {
    const char* name;
    const char* args;
    bool display;        // false: run without DISPLAY and WAYLAND_DISPLAY
    int status;
    const char* message;  // printed by the run
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name << " (" << c.args << ")"; }

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs `exe` from the folder `cwd`, as a player starting an installed game from anywhere.
Outcome runIn(const fs::path& cwd, const fs::path& exe, const std::string& args) {
    const fs::path output = cwd / "output.txt";
    const std::string cmd = "cd '" + cwd.string() + "' && '" + exe.string() + "' " + args + " >'" + output.string() +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, skid::test::readBytes(output)};
}

// A headless autopilot practice ride on track 0; the report of the run.
nlohmann::json rideReport(const fs::path& cwd, const fs::path& exe, const std::string& extra = "") {
    const Outcome o = runIn(cwd, exe, "--headless --autopilot --track 0 --frames 600 --data-dir record "
                                      "--report report.json " + extra);
    EXPECT_EQ(o.status, 0) << o.output;
    std::ifstream in(cwd / "report.json");
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

std::vector<std::string> riderNames(const nlohmann::json& report) {
    std::vector<std::string> names;
    for (const auto& r : report.value("riders", nlohmann::json::array())) names.push_back(r.at("name"));
    return names;
}

void copyExecutable(const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(SKID_EXECUTABLE, to);
}

} // namespace

class ExecutableFlags : public testing::TestWithParam<FlagCase> {};

// What the README promises for each flag and value: a value outside what the data has is a
// usage error (exit 2) that names the flag and the valid range, never a ride of something else.
TEST_P(ExecutableFlags, ExitWithTheStatusAndMessageTheReadmePromises) {
    const FlagCase& c = GetParam();
    const skid::test::TempFolder dir;
    const std::string args = std::string(c.args) + " --data-dir " + dir.path().string();
    const Outcome o = c.display ? runIn(dir.path(), SKID_EXECUTABLE, args)
                                : runIn(dir.path(), "/usr/bin/env",
                                        std::string("-u DISPLAY -u WAYLAND_DISPLAY ") + SKID_EXECUTABLE + " " + args);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in:\n" << o.output;
    if (c.status == 2) {
        EXPECT_NE(o.output.find("usage: skidline"), std::string::npos) << o.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Executable, ExecutableFlags,
    testing::Values(
        FlagCase{"TrackThatDoesNotExist", "--headless --track 99", true, 2,
                 "skidline: --track: there is no track 99; the tracks are 0 ... 3 (see --list)"},
        FlagCase{"TrackJustPastTheLast", "--headless --track 4", true, 2, "there is no track 4"},
        FlagCase{"BikeThatDoesNotExist", "--headless --bike 99", true, 2,
                 "skidline: --bike: there is no bike 99; the bikes are 0 ... 3"},
        FlagCase{"LevelThatDoesNotExist", "--headless --level 10", true, 2,
                 "skidline: --level: there is no level 10; the levels are 0 ... 9"},
        FlagCase{"ReversedOnATrackWithoutOne", "--headless --track 1 --reversed", true, 2,
                 "skidline: --reversed: Forest Loop (track 1) has no reversed race; tracks that have one: 2 "
                 "(Harbour Sprint)"},
        FlagCase{"ReversedWithoutATrack", "--headless --reversed", true, 2, "skidline: --reversed: needs --track"},
        FlagCase{"UnknownFlag", "--no-such-flag", true, 2, "skidline: --no-such-flag: unknown option"},
        FlagCase{"FramesWithoutAValue", "--frames", true, 2, "skidline: --frames: needs a positive number"},
        FlagCase{"LevelNotANumber", "--level banana", true, 2, "skidline: --level: needs a number"},
        FlagCase{"ScreenshotWithoutADisplay", "--headless --screenshot shot.png", false, 1,
                 "--screenshot draws the frame with the GPU, which needs a display, and none was found. Run under "
                 "xvfb-run, or leave out --screenshot."},
        FlagCase{"WindowWithoutADisplay", "--frames 1", false, 1,
                 "no display found. Run with --headless (or under xvfb-run)."},
        FlagCase{"ListWhatThereIs", "--list", true, 0, "   2  Harbour Sprint  (also reversed)\n   3  Test Loop\nBikes (--bike N):\n   0  sport\n   1  sport police\n   2  street\n   3  superbike\n"
                 "Levels (--level N):\n   0  Harbour Warm-Up  (sprint)\n   1  Forest Clock  (checkpoint)\n"},
        FlagCase{"ReversedRideOnTheTrackThatHasOne", "--headless --track 2 --reversed --frames 2", true, 0, ""},
        FlagCase{"LastLevel", "--headless --level 9 --frames 2", true, 0, ""}),
    [](const testing::TestParamInfo<FlagCase>& p) { return std::string(p.param.name); });

TEST(Executable, HeadlessRunWritesTheGenericReportFields) {
    const skid::test::TempFolder dir;
    const fs::path report = dir.path() / "report.json";
    const double started = clockSeconds();
    ASSERT_EQ(run("--headless --frames 90 --data-dir " + dir.path().string() + " --report " + report.string()), 0);
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j.at("frames"), 90);
    EXPECT_NEAR(j.at("simulatedSeconds").get<double>(), 1.5, 1e-4);
    EXPECT_GE(j.at("wallSeconds").get<double>(), 0.0);
    EXPECT_EQ(j.at("scene"), "Main_Menu");
    // The first frame is stamped on the clock a launcher reads, between its start and its end.
    EXPECT_GT(j.at("firstFrameAt").get<double>(), started);
    EXPECT_LT(j.at("firstFrameAt").get<double>(), clockSeconds());
}

#ifdef SKID_DEVICES_ON_DEMAND
// SDL and OpenAL (and the fifty libraries they bring) cost a process start milliseconds and
// megabytes; a headless ride needs neither and must not load them.
TEST(Executable, HeadlessRideLoadsNoWindowOrSoundLibrary) {
    const skid::test::TempFolder dir;
    const fs::path loaded = dir.path() / "loader.txt";
    const std::string cmd = "LD_DEBUG=files " + std::string(SKID_EXECUTABLE) +
                            " --headless --autopilot --track 0 --frames 30 --data-dir " + dir.path().string() +
                            " >/dev/null 2>" + loaded.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string log = skid::test::readBytes(loaded);
    ASSERT_NE(log.find("libc.so"), std::string::npos) << "the loader's trace is missing";
    EXPECT_EQ(log.find("libSDL2"), std::string::npos);
    EXPECT_EQ(log.find("libopenal"), std::string::npos);
}
#endif

// A practice ride to the last rider home reports every rider's place and time.
TEST(Executable, PracticeRideReportsTheFinishingOrderAndEveryRidersTime) {
    const skid::test::TempFolder dir;
    const fs::path report = dir.path() / "report.json";
    ASSERT_EQ(run("--headless --autopilot --track 3 --data-dir " + dir.path().string() + " --report " + report.string()), 0);
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in);
    ASSERT_EQ(j.at("riders").size(), 4u);
    std::vector<std::pair<int, double>> byPlace;
    for (const nlohmann::json& r : j.at("riders")) {
        ASSERT_TRUE(r.at("finished").get<bool>()) << r.at("name");
        ASSERT_TRUE(r.at("raceTime").is_number()) << r.at("name");
        byPlace.emplace_back(r.at("place").get<int>(), r.at("raceTime").get<double>());
        if (r.at("isPlayer").get<bool>()) {
            EXPECT_DOUBLE_EQ(r.at("raceTime").get<double>(), j.at("raceTime").get<double>());
        }
    }
    std::sort(byPlace.begin(), byPlace.end());
    for (size_t i = 0; i < byPlace.size(); ++i) {
        EXPECT_EQ(byPlace[i].first, static_cast<int>(i) + 1) << "places 1 to 4, each once";
        EXPECT_GT(byPlace[i].second, 10.0);
        if (i > 0) {
            EXPECT_GE(byPlace[i].second, byPlace[i - 1].second) << "a later place never has a shorter time";
        }
    }
}

// The first start of the menu grants the first-run coins and records that it did; the next
// run with the same data folder reads both back and grants nothing more.
TEST(Executable, SavedRecordCarriesOverToTheNextRunWithTheSameDataDir) {
    const skid::test::TempFolder dir;
    for (int run_ = 0; run_ < 2; ++run_) {
        ASSERT_EQ(run("--headless --frames 2 --data-dir " + dir.path().string()), 0);
        skid::Log log;
        log.setEcho(false);
        auto opened = skid::PrefsStore::openInFolder(dir.path(), log);
        EXPECT_EQ(opened.status, skid::PrefsOpenStatus::Opened);
        EXPECT_EQ(opened.store->readInt("PL_Money"), 200) << "run " << run_;
        EXPECT_EQ(opened.store->readInt("FIR_TIME"), 1);
    }
}

// Installed the way `cmake --install` lays it out, under a prefix of its own and started from
// another folder, the game reads the data beside its bin/ folder: the copy's rider names
// show in the report. Copied alone to another folder, a build still finds its source tree.
TEST(Executable, InstalledTreeAndCopiedBuildBothRideARace) {
    const skid::test::TempFolder tmp;
    const fs::path prefix = tmp / "prefix";
    copyExecutable(prefix / "bin/skidline");
    fs::create_directories(prefix / "share");
    fs::copy(skid::test::assetsDir(), prefix / "share/skidline", fs::copy_options::recursive);
    // The level table names its opponents by their roster names: both are renamed.
    const fs::path riders = prefix / "share/skidline/data/ai/riders.json";
    nlohmann::json roster = nlohmann::json::parse(skid::test::readBytes(riders));
    for (auto& rider : roster.at("riders")) rider["name"] = "Installed " + rider.at("name").get<std::string>();
    skid::test::writeBytes(riders, roster.dump());
    const fs::path levels = prefix / "share/skidline/data/levels.json";
    nlohmann::json table = nlohmann::json::parse(skid::test::readBytes(levels));
    for (auto& level : table.at("levels"))
        for (auto& opponent : level.at("opponents")) opponent["rider"] = "Installed " + opponent.at("rider").get<std::string>();
    skid::test::writeBytes(levels, table.dump());
    fs::create_directories(tmp / "home");

    const nlohmann::json installed = rideReport(tmp / "home", prefix / "bin/skidline");
    ASSERT_EQ(installed.value("scene", ""), "Practice");
    const std::vector<std::string> names = riderNames(installed);
    ASSERT_EQ(names.size(), 4u);
    for (size_t i = 1; i < names.size(); ++i) EXPECT_EQ(names[i].rfind("Installed ", 0), 0u) << names[i];

    copyExecutable(tmp / "copy/skidline");
    const nlohmann::json copied = rideReport(tmp / "home", tmp / "copy/skidline");
    EXPECT_EQ(copied.value("scene", ""), "Practice");
    EXPECT_EQ(riderNames(copied).size(), 4u);
}

// A copy of the data pointed at with --assets is the data the game reads: one refused file
// in it stops the run with exit 3, naming that file and the field.
TEST(Executable, RefusedFileInTheAssetsFolderGivenExitsThreeNamingFileAndField) {
    const skid::test::TempFolder tmp;
    const fs::path copy = tmp / "assets";
    fs::copy(skid::test::assetsDir(), copy, fs::copy_options::recursive);
    const fs::path file = copy / "data/achievements.json";
    nlohmann::json settings = nlohmann::json::parse(skid::test::readBytes(file));
    settings["identifiers"]["achievement_kaching"] = 7;
    skid::test::writeBytes(file, settings.dump());

    const Outcome o = runIn(tmp.path(), SKID_EXECUTABLE, "--headless --data-dir record --assets " + copy.string());
    EXPECT_EQ(o.status, 3) << o.output;
    EXPECT_NE(o.output.find(file.string() + ": identifiers.achievement_kaching:"), std::string::npos) << o.output;
}

TEST(Executable, MissingAssetsFolderExitsThreeNamingTheFoldersTried) {
    const skid::test::TempFolder tmp;
    const fs::path missing = tmp / "no-such-assets";
    const Outcome flag = runIn(tmp.path(), SKID_EXECUTABLE, "--headless --assets " + missing.string());
    EXPECT_EQ(flag.status, 3) << flag.output;
    EXPECT_NE(flag.output.find(missing.string() + " (--assets): not found"), std::string::npos) << flag.output;

    const Outcome empty = runIn(tmp.path(), "/usr/bin/env", "SKIDLINE_ASSETS=" + tmp.path().string() + " " +
                                                              SKID_EXECUTABLE + " --headless");
    EXPECT_EQ(empty.status, 3) << empty.output;
    EXPECT_NE(empty.output.find(tmp.path().string() + " (SKIDLINE_ASSETS): has no data/ folder"), std::string::npos)
        << empty.output;
}
