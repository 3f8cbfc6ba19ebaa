#include <gtest/gtest.h>

#include <chrono>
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

double clockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int run(const std::string& args) {
    const std::string cmd = std::string(SKID_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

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
    EXPECT_GT(j.at("firstFrameClockSeconds").get<double>(), started);
    EXPECT_LT(j.at("firstFrameClockSeconds").get<double>(), clockSeconds());
}

#ifdef SKID_DEVICES_ON_DEMAND
// SDL and OpenAL (and the fifty libraries they bring) cost a process start milliseconds and
// megabytes; a headless ride needs neither and must not load them.
TEST(Executable, HeadlessRideLoadsNoWindowOrSoundLibrary) {
    const skid::test::TempFolder dir;
    const fs::path loaded = dir.path() / "loader.txt";
    const std::string cmd = "LD_DEBUG=files " + std::string(SKID_EXECUTABLE) + " --headless --autopilot --track 0 --frames 30" +
                            " --data-dir " + dir.path().string() + " >/dev/null 2>" + loaded.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(loaded);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(log.find("libc.so"), std::string::npos) << "the loader's trace is missing";
    EXPECT_EQ(log.find("libSDL2"), std::string::npos);
    EXPECT_EQ(log.find("libopenal"), std::string::npos);
}
#endif

TEST(Executable, BadFlagPrintsUsageAndExitsTwo) {
    EXPECT_EQ(run("--no-such-flag"), 2);
    EXPECT_EQ(run("--frames"), 2);
    EXPECT_EQ(run("--level banana"), 2);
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
