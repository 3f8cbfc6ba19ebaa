#include <gtest/gtest.h>

#include <algorithm>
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
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

int run(const std::string& args) {
    const std::string cmd = std::string(SKID_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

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
