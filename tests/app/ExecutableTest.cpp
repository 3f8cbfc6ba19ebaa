#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

int run(const std::string& args) {
    const std::string cmd = std::string(SKID_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the game and returns its exit status with everything it printed.
int runCapturing(const std::string& args, bool withDisplay, std::string& output) {
    const std::string env = withDisplay ? "" : "env -u DISPLAY -u WAYLAND_DISPLAY ";
    const std::string cmd = env + SKID_EXECUTABLE + " " + args + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct FlagCase {
    const char* name;
    const char* args;
    bool display;        // false: run without DISPLAY and WAYLAND_DISPLAY
    int status;
    const char* message;  // printed by the run
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name << " (" << c.args << ")"; }

} // namespace

class ExecutableFlags : public testing::TestWithParam<FlagCase> {};

// What the README promises for each flag and value: a value outside what the data has is a
// usage error (exit 2) that names the flag and the valid range, never a ride of something else.
TEST_P(ExecutableFlags, ExitWithTheStatusAndMessageTheReadmePromises) {
    const FlagCase& c = GetParam();
    const skid::test::TempFolder dir;
    std::string output;
    const int status = runCapturing(std::string(c.args) + " --data-dir " + dir.path().string(), c.display, output);
    EXPECT_EQ(status, c.status) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in:\n" << output;
    if (c.status == 2) {
        EXPECT_NE(output.find("usage: skidline"), std::string::npos) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Executable, ExecutableFlags,
    testing::Values(
        FlagCase{"TrackThatDoesNotExist", "--headless --track 99", true, 2,
                 "skidline: --track: there is no track 99; the tracks are 0 ... 3 (see --list)"},
        FlagCase{"TrackJustPastTheLast", "--headless --track 4", true, 2, "there is no track 4"},
        FlagCase{"BikeThatDoesNotExist", "--headless --bike 99", true, 2,
                 "skidline: --bike: there is no bike 99; the bikes are only 0"},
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
        FlagCase{"ListWhatThereIs", "--list", true, 0, "   2  Harbour Sprint  (also reversed)\n   3  Test Loop\nBikes (--bike N):\n   0  sport\nLevels (--level N): 0 ... 9"},
        FlagCase{"ReversedRideOnTheTrackThatHasOne", "--headless --track 2 --reversed --frames 2", true, 0, ""},
        FlagCase{"LastLevel", "--headless --level 9 --frames 2", true, 0, ""}),
    [](const testing::TestParamInfo<FlagCase>& p) { return std::string(p.param.name); });

TEST(Executable, HeadlessRunWritesTheGenericReportFields) {
    const skid::test::TempFolder dir;
    const fs::path report = dir.path() / "report.json";
    ASSERT_EQ(run("--headless --frames 90 --data-dir " + dir.path().string() + " --report " + report.string()), 0);
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j.at("frames"), 90);
    EXPECT_NEAR(j.at("simulatedSeconds").get<double>(), 1.5, 1e-4);
    EXPECT_GE(j.at("wallSeconds").get<double>(), 0.0);
    EXPECT_EQ(j.at("scene"), "Main_Menu");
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
