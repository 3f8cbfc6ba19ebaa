// Runs of the game on a copy of its data with one thing wrong: every refused file stops the
// run with exit 3 and one line naming the file, the field and the reason, headless and in a
// window, and writes no report. CTest holds each run to a short time (tests/app), so a file
// whose numbers would make loading or riding endless fails here too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "app/GameApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Too large for a double: the JSON library itself refuses it while parsing.
constexpr const char* kOverflow = "1e400";

// The game's data files copied into a folder of their own, to be spoiled one at a time.
class DataCopy {
public:
    DataCopy() { fs::copy(fs::path(test::assetsDir()) / "data", dir_ / "data", fs::copy_options::recursive); }
    std::string assets() const { return dir_.path().string(); }
    fs::path file(const std::string& relative) const { return dir_ / ("data/" + relative); }
    fs::path scratch(const std::string& name) const { return dir_ / name; }

    // Changes one file as JSON; a value "@overflow@" is written as a number too large for a double.
    void edit(const std::string& relative, const std::function<void(json&)>& change) const {
        std::ifstream in(file(relative));
        json doc = json::parse(in);
        change(doc);
        std::string text = doc.dump(2);
        for (size_t at; (at = text.find("\"@overflow@\"")) != std::string::npos;) text.replace(at, 12, kOverflow);
        test::writeBytes(file(relative), text);
    }

private:
    test::TempFolder dir_;
};

struct RunOutcome {
    int status = -1;
    std::string errors;  // what the run wrote to stderr
};

RunOutcome runOn(const DataCopy& data, std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", data.scratch("record").string(), "--assets", data.assets()});
    const LoadResult<CommandLine> options = parseCommandLine(args);
    EXPECT_TRUE(options.ok());
    if (!options.ok()) return {};
    testing::internal::CaptureStderr();
    RunOutcome out;
    out.status = runGame(options.value());
    out.errors = testing::internal::GetCapturedStderr();
    return out;
}

struct RefusalCase {
    const char* name;
    const char* file;  // under data/
    std::function<void(const DataCopy&)> spoil;
    const char* field;
    const char* reason;  // a part of it
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

std::function<void(const DataCopy&)> editing(const char* file, std::function<void(json&)> change) {
    return [file, change](const DataCopy& d) { d.edit(file, change); };
}

class RefusedData : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedData, StopsTheRunWithExit3NamingFileFieldAndReason) {
    const RefusalCase& c = GetParam();
    DataCopy data;
    c.spoil(data);
    const fs::path report = data.scratch("report.json");
    const RunOutcome run =
        runOn(data, {"--headless", "--autopilot", "--track", "0", "--frames", "600", "--report", report.string()});
    EXPECT_EQ(run.status, kExitRefusedData) << run.errors;
    const std::string field = *c.field ? std::string(c.field) + ": " : "";
    const std::string expected = "skidline: refused data: " + data.file(c.file).string() + ": " + field;
    const size_t at = run.errors.find(expected);
    ASSERT_NE(at, std::string::npos) << "expected \"" << expected << "\" in:\n" << run.errors;
    const std::string line = run.errors.substr(at, run.errors.find('\n', at) - at);
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(report)) << "a refused run writes no report as if all were well";
}

INSTANTIATE_TEST_SUITE_P(
    App, RefusedData,
    testing::Values(
        RefusalCase{"TrackNotJson", "tracks/canyon_run.json",
                    [](const DataCopy& d) { test::writeBytes(d.file("tracks/canyon_run.json"), "{"); }, "",
                    "is not valid JSON"},
        RefusalCase{"TrackNumberOverflow", "tracks/forest_loop.json",
                    editing("tracks/forest_loop.json", [](json& d) { d["points"][3]["height"] = "@overflow@"; }),
                    "points[3].height", "number overflow parsing '1e400' (line"},
        RefusalCase{"RosterNumberOverflow", "ai/riders.json",
                    editing("ai/riders.json", [](json& r) { r["riders"][1]["fallDistance"] = "@overflow@"; }),
                    "riders[1].fallDistance", "number overflow"},
        RefusalCase{"TrackPointAThousandKilometresAway", "tracks/canyon_run.json",
                    editing("tracks/canyon_run.json", [](json& d) { d["points"][5]["pos"][0] = 1e6; }),
                    "points[5].pos", "must lie within -20000 ... 20000 m, found 1000000"},
        RefusalCase{"RoadWidthOfAContinent", "tracks/harbour_sprint.json",
                    editing("tracks/harbour_sprint.json", [](json& d) { d["points"][0]["width"] = 3.4e38; }),
                    "points[0].width", "must lie within 2 ... 40 m"},
        RefusalCase{"PointHeightIntoSpace", "tracks/canyon_run.json",
                    editing("tracks/canyon_run.json", [](json& d) { d["points"][2]["height"] = 1e30; }),
                    "points[2].height", "must lie within -500 ... 2000 m"},
        RefusalCase{"BikeMassOfAPlanet", "bikes/sport.json",
                    editing("bikes/sport.json", [](json& b) { b["body"]["mass"] = 3e38; }), "body.mass",
                    "must lie within 50 ... 1000 kg"},
        RefusalCase{"BikeDragHuge", "bikes/sport.json",
                    editing("bikes/sport.json", [](json& b) { b["body"]["drag"] = 1e30; }), "body.drag", "0 ... 1"},
        RefusalCase{"BikeColliderHuge", "bikes/sport.json",
                    editing("bikes/sport.json", [](json& b) { b["body"]["colliders"][0]["size"][2] = 1e30; }),
                    "body.colliders[0].size", "0.05 ... 4 m"},
        RefusalCase{"WheelRadiusHuge", "bikes/sport.json",
                    editing("bikes/sport.json", [](json& b) { b["wheels"]["Radius"] = 1e30; }), "wheels.Radius",
                    "0.15 ... 0.6 m"},
        RefusalCase{"NodeFollowDistanceHuge", "ai/riders.json",
                    editing("ai/riders.json", [](json& r) { r["difficultyLevels"][2]["nodeFollowDistance"] = 3e38; }),
                    "difficultyLevels[2].nodeFollowDistance", "0.5 ... 25 m"},
        RefusalCase{"FallDistanceHuge", "ai/riders.json",
                    editing("ai/riders.json", [](json& r) { r["riders"][0]["fallDistance"] = 1e30; }),
                    "riders[0].fallDistance", "1 ... 50 m"},
        RefusalCase{"LevelClockOverflow", "levels.json",
                    editing("levels.json", [](json& l) { l["levels"][1]["startTime"] = "@overflow@"; }),
                    "levels[1].startTime", "number overflow"},
        RefusalCase{"PoliceSirenAnHourLong", "bikes/sport_police.json",
                    editing("bikes/sport_police.json", [](json& b) { b["police"]["sirens"][0]["seconds"] = 3600; }),
                    "police.sirens[0].seconds", "must lie within 0.1 ... 10 s"},
        RefusalCase{"SurfacesNotJson", "surfaces.json",
                    [](const DataCopy& d) { test::writeBytes(d.file("surfaces.json"), "[1, 2"); }, "[2]",
                    "is not valid JSON"},
        RefusalCase{"AdUnitEmpty", "ads.json",
                    editing("ads.json", [](json& a) { a["mainNetwork"]["rewardedUnit"] = ""; }),
                    "mainNetwork.rewardedUnit", "expected an identifier of 1 ... 256 characters"},
        RefusalCase{"DesktopAdOutcomeUnknown", "desktop_ads.json",
                    editing("desktop_ads.json", [](json& a) { a["networks"]["video"]["outcome"] = "sometimes"; }),
                    "networks.video.outcome", "expected completed, skipped, failed or throws"},
        RefusalCase{"IndexListsAMissingFile", "tracks/index.json",
                    editing("tracks/index.json", [](json& i) { i["files"].push_back("gone.json"); }), "files[4]",
                    "\"gone.json\" is not in"},
        RefusalCase{"IndexLeadsOutOfItsFolder", "bikes/index.json",
                    editing("bikes/index.json", [](json& i) { i["files"][0] = "../ai/riders.json"; }), "files[0]",
                    "is not the name of a .json file in this folder"}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

// A file the index does not list is ignored with one line: before, a stray "aaa.json" holding
// "{" became track 0 and broke every ride.
TEST(RefusedData, AStrayFileIsIgnoredWithOneLine) {
    DataCopy data;
    test::writeBytes(data.file("tracks/aaa.json"), "{");
    const fs::path report = data.scratch("report.json");
    const RunOutcome run =
        runOn(data, {"--headless", "--autopilot", "--track", "0", "--frames", "30", "--report", report.string()});
    EXPECT_EQ(run.status, kExitOk) << run.errors;
    const std::string line = data.file("tracks/aaa.json").string() + " is not listed in " +
                             data.file("tracks/index.json").string() + "; ignored";
    const size_t first = run.errors.find(line);
    EXPECT_NE(first, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(line, first + 1), std::string::npos) << "one line, not one per scene load";
    std::ifstream in(report);
    const json j = json::parse(in);
    EXPECT_EQ(j.at("riders").size(), 4u);
}

// In a window the message is shown, not a black window: the player sees which file and why.
// The screenshot stays in the build folder (screenshots/app) to be looked at.
TEST(RefusedDataScreen, TheWindowShowsTheMessage) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    DataCopy data;
    data.edit("bikes/sport.json", [](json& b) { b["body"]["mass"] = 3e38; });
    fs::create_directories(SKID_SHOT_DIR);
    const fs::path shot = fs::path(SKID_SHOT_DIR) / "refused_data.png";
    const RunOutcome run = runOn(data, {"--track", "0", "--frames", "20", "--screenshot", shot.string()});
    EXPECT_EQ(run.status, kExitRefusedData) << run.errors;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no screenshot of the message";
    // The message is light text on black: the upper half has many bright pixels, the frame
    // is not one colour.
    size_t bright = 0;
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w; ++x) bright += px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3] > 150;
    stbi_image_free(px);
    EXPECT_GT(bright, static_cast<size_t>(w * h) / 400) << "no text on the screen";
}

} // namespace
} // namespace skid
