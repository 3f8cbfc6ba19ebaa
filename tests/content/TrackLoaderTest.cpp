#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "content/CentreLine.h"
#include "content/TrackLoader.h"
#include "TrackFixture.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

using nlohmann::json;

struct RefusalCase {
    const char* what;
    std::function<void(json&)> change;
    const char* field;   // "" when the document must be accepted
    const char* reason;  // a part of the expected reason
};

// A road that loops round and back across its own first leg at z = 120.
json crossingPoints(bool bridge, float bridgeHeight) {
    json p = json::array();
    const float pts[][2] = {{0, 0}, {0, 100}, {0, 200}, {80, 260}, {140, 200}, {100, 120}, {-60, 120}, {-140, 120}};
    for (int i = 0; i < 8; ++i) {
        json q = {{"pos", {pts[i][0], pts[i][1]}}};
        if (i >= 5) {
            q["height"] = bridgeHeight;
            q["bridge"] = bridge;
        }
        p.push_back(q);
    }
    return p;
}

// The fixture's zones and checkpoints are dropped so only the crossing is judged.
void makeCrossing(json& t, bool bridge, float bridgeHeight) {
    t["points"] = crossingPoints(bridge, bridgeHeight);
    t["zones"] = json::array();
    t["checkpoints"] = json::array();
    t["surfaces"] = json::array({{{"from", 0}, {"surface", "street"}}});
}

TEST(TrackLoader, RefusesBrokenFilesNamingFileFieldAndReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<RefusalCase> cases = {
        {"the fixture itself", [](json&) {}, "", ""},
        {"too few points", [](json& t) { t["points"].erase(t["points"].begin() + 2, t["points"].end()); }, "points", "at least 4 control points, found 2"},
        {"NaN width", [nan](json& t) { t["points"][2]["width"] = nan; }, "points[2].width", "finite"},
        {"infinite height", [inf](json& t) { t["points"][4]["height"] = inf; }, "points[4].height", "finite"},
        {"position not a pair", [](json& t) { t["points"][1]["pos"] = {1, 2, 3}; }, "points[1].pos", "2 numbers"},
        {"surface runs out of order", [](json& t) { t["surfaces"][1]["from"] = 0; }, "surfaces[1].from", "after the previous"},
        {"zone on a missing node", [](json& t) { t["zones"][0]["node"] = 400; }, "zones[0].node",
         "node 400 does not exist"},
        {"zone on a negative node", [](json& t) { t["zones"][1]["node"] = -1; }, "zones[1].node", "does not exist"},
        {"unknown zone name", [](json& t) { t["zones"][0]["kind"] = "Faster"; }, "zones[0].kind", "unknown zone kind"},
        {"zone kind past 7", [](json& t) { t["zones"][1]["kind"] = 8; }, "zones[1].kind", "not 0 ... 7"},
        {"negative break time", [](json& t) { t["zones"][0]["breakTime"] = -1; }, "zones[0].breakTime", "at least"},
        {"two zones on a node", [](json& t) { t["zones"][1]["node"] = 10; }, "zones[1].node", "already has a zone"},
        {"start equal to end", [](json& t) { t["endNode"] = 1; }, "endNode", "same node 1"},
        {"end past the path", [](json& t) { t["endNode"] = 35; }, "endNode", "node 35 does not exist"},
        {"checkpoint on a missing node", [](json& t) { t["checkpoints"][1] = 99; }, "checkpoints[1]", "does not exist"},
        {"missing name", [](json& t) { t.erase("name"); }, "name", "is missing"},
        {"road crossing itself", [](json& t) { makeCrossing(t, false, 0); }, "points[",
         "crosses itself"},
        {"bridge flag at the same height", [](json& t) { makeCrossing(t, true, 1); }, "points[",
         "a bridge needs"},
        {"bridge with clearance", [](json& t) { makeCrossing(t, true, 6); }, "", ""},
        {"ramp past the end", [](json& t) { t["ramps"] = {{{"at", 320}, {"length", 30}}}; }, "ramps[0].length",
         "past the end"},
        {"ramp of no known shape", [](json& t) { t["ramps"] = {{{"at", 20}, {"shape", "loop"}}}; }, "ramps[0].shape",
         "\"wedge\" or \"hump\""},
        {"wedge on a two-way track",
         [](json& t) {
             t["reversible"] = true;
             t["ramps"] = {{{"at", 20}, {"shape", "wedge"}}};
         },
         "ramps[0].shape", "needs humps"},
        {"wall on no side", [](json& t) { t["walls"] = {{{"from", 0}, {"to", 50}, {"side", "up"}}}; }, "walls[0].side",
         "\"left\", \"right\" or \"both\""},
        {"prop with a flat side", [](json& t) { t["scenery"] = {{{"kind", "tree"}, {"at", 10}, {"size", {1, 0, 1}}}}; },
         "scenery[0].size", "above 0"},
        {"node spacing too wide", [](json& t) { t["nodeSpacing"] = 30; }, "nodeSpacing", "8 ... 15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = test::smallTrack();
        c.change(doc);
        const auto result = TrackLoader::parse(doc, "tracks/test.json");
        if (std::string_view(c.field).empty()) {
            EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message());
            continue;
        }
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().file, "tracks/test.json");
        EXPECT_EQ(result.error().field.rfind(c.field, 0), 0u) << result.error().field;
        EXPECT_NE(result.error().reason.find(c.reason), std::string::npos) << result.error().reason;
    }
}

TEST(TrackLoader, RefusesTextThatIsNotJsonAndFilesThatAreMissing) {
    const auto text = TrackLoader::parseText("{ \"name\": ", "tracks/cut.json");
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().file, "tracks/cut.json");
    EXPECT_NE(text.error().reason.find("not valid JSON"), std::string::npos);

    const auto missing = TrackLoader::loadFile("no/such/track.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().reason, "cannot be opened");
}

TEST(TrackLoader, ReadsZonesByNameOrNumberAndKeepsTheRaceNodes) {
    const auto result = TrackLoader::parse(test::smallTrack(), "tracks/test.json");
    ASSERT_TRUE(result.ok()) << result.error().message();
    const TrackData& t = result.value();
    ASSERT_EQ(t.zones.size(), 2u);
    EXPECT_EQ(t.zones[0].kind, 1);
    EXPECT_FLOAT_EQ(t.zones[0].breakTime, 1.5f);
    EXPECT_EQ(t.zones[1].kind, 0);
    EXPECT_EQ(t.startNode, 1);
    EXPECT_EQ(t.endNode, 30);
    EXPECT_EQ(t.finishNode, 30);
    EXPECT_EQ(t.surfaceAt(2), "street");
    EXPECT_EQ(t.surfaceAt(3), "dirt");
    EXPECT_EQ(TrackLoader::nodeCount(t), 35);
}

// The shipped tracks: every one loads, is long enough for a 60-120 s race, brakes before
// its bends and speeds up after them, has jumps and checkpoints; one serves reversed races.
TEST(TrackLoader, ShippedTracksLoadAndMakeRaces) {
    int reversible = 0, files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test::assetPath("data/tracks"))) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        const auto result = TrackLoader::loadFile(entry.path().string());
        ASSERT_TRUE(result.ok()) << result.error().message();
        const TrackData& t = result.value();
        const float length = CentreLine(t, t.sampleSpacing).length();
        // The test ride's loop is short on purpose; every other file is a race track.
        const bool testLoop = entry.path().filename() == "test_loop.json";
        EXPECT_GE(length, testLoop ? 800.0f : 2000.0f);
        EXPECT_LE(length, testLoop ? 1500.0f : 5000.0f);
        const float raced = length * static_cast<float>(std::abs(t.endNode - t.startNode)) /
                            static_cast<float>(TrackLoader::nodeCount(t));
        EXPECT_GE(raced, testLoop ? 0.9f * length : 1800.0f) << "race distance";
        EXPECT_FALSE(t.ramps.empty());
        EXPECT_GE(t.checkpoints.size(), 2u);
        const auto kinds = [&](std::initializer_list<int> wanted) {
            return std::count_if(t.zones.begin(), t.zones.end(), [&](const TrackZone& z) {
                return std::find(wanted.begin(), wanted.end(), z.kind) != wanted.end();
            });
        };
        EXPECT_GE(kinds({1, 4, 7}), 3) << "braking zones before bends";
        EXPECT_GE(kinds({0, 5, 6}), 2) << "boost zones after bends";
        if (t.reversible) {
            ++reversible;
            EXPECT_GE(kinds({3, 5, 7}), 3) << "braking zones of a reversed race";
        }
    }
    EXPECT_GE(files, 3);
    EXPECT_GE(reversible, 1);
}

} // namespace
} // namespace skid
