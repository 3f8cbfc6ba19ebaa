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
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestAssets.h"

namespace fs = std::filesystem;

namespace {

int run(const std::string& args) { return skid::test::runGame(args); }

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

// Installed the way `cmake --install` lays it out, under a prefix of its own and started from
// another folder, the game reads the data beside its bin/ folder: the copy's rider names
// show in the report. Copied alone to another folder, a build still finds its source tree.
TEST(Executable, InstalledTreeAndCopiedBuildBothRideARace) {
    const skid::test::TempFolder tmp;
    const fs::path prefix = tmp / "prefix";
    copyExecutable(prefix / "bin/skidline");
    fs::create_directories(prefix / "share");
    fs::copy(skid::test::assetsDir(), prefix / "share/skidline", fs::copy_options::recursive);
    const fs::path riders = prefix / "share/skidline/data/ai/riders.json";
    nlohmann::json roster = nlohmann::json::parse(skid::test::readBytes(riders));
    for (auto& rider : roster.at("riders")) rider["name"] = "Installed " + rider.at("name").get<std::string>();
    skid::test::writeBytes(riders, roster.dump());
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
