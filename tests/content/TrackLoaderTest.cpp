/*
 * Feeds small in-memory track documents to TrackLoader and checks what it refuses, what it accepts
 * and how it words a refusal. The bulk is a table: each entry makes its own change to a fresh copy
 * of the fixture document, and one parameterized test parses the result and compares the error's
 * file, field and reason. Separate tests cover the order in which crossings are reported, broken
 * text, a missing file and the values read from the good fixture. The last test loads the real
 * track files through DataIndex and measures them with CentreLine, so it can fail because of the
 * data as well as the code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "content/CentreLine.h"
#include "content/DataIndex.h"
#include "content/TrackLoader.h"
#include "TrackFixture.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

using nlohmann::json;

struct RefusalCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Edits the document in place; a function that does nothing leaves the fixture as it is.
    std::function<void(json&)> change;
    const char* field;   // "" when the document must be accepted
    const char* reason;  // a part of the expected reason
};

// A road that loops round and back across its own first leg at z = 120.
json crossingPoints(bool bridge, float bridgeHeight) {
    json p = json::array();
    // The first leg runs along x = 0 from point 0 to point 2. The leg from point 5 at (100, 120)
    // to point 6 at (-60, 120) cuts it at (0, 120), between points 1 and 2.
    const float pts[][2] = {{0, 0}, {0, 100}, {0, 200}, {80, 260}, {140, 200}, {100, 120}, {-60, 120}, {-140, 120}};
    for (int i = 0; i < 8; ++i) {
        json q = {{"pos", {pts[i][0], pts[i][1]}}};
        // Points 5, 6 and 7 carry the height and the flag, so both ends of the crossing leg are
        // raised alike while the first leg below gives no height of its own.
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
    // One run from the start replaces the fixture's surfaces, which were laid out for a different
    // road.
    t["surfaces"] = json::array({{{"from", 0}, {"surface", "street"}}});
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RefusalCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TrackRefusal : public testing::TestWithParam<RefusalCase> {};

// Runs once for each row of the table below. A row with an empty field expects success and returns
// early; the others must fail, and the file in the error must be the name handed to parse,
// although no such file is opened here.
TEST_P(TrackRefusal, NamesFileFieldAndReason) {
    const RefusalCase& c = GetParam();
    json doc = test::smallTrack();
    c.change(doc);
    const auto result = TrackLoader::parse(doc, "tracks/test.json");
    // Wrapped in a string_view so that the text is compared; comparing the bare pointer with ""
    // would test addresses.
    if (std::string_view(c.field).empty()) {
        EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message());
        return;
    }
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().file, "tracks/test.json");
    // A search backwards from position 0 can match at the very start or not at all, so this is a
    // prefix test. It lets a row say "points[" when the exact index does not matter, but "points"
    // would also accept "points[3].pos".
    EXPECT_EQ(result.error().field.rfind(c.field, 0), 0u) << result.error().field;
    EXPECT_NE(result.error().reason.find(c.reason), std::string::npos) << result.error().reason;
}

// JSON text has no way to write NaN or infinity, but a json value in memory can hold them, which
// is why these rows go through parse and not parseText.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The lambda at the end names each test after its row instead of its index, so inserting a row
// does not rename the ones after it.
INSTANTIATE_TEST_SUITE_P(
    TrackLoader, TrackRefusal,
    testing::Values(
        RefusalCase{"TheFixtureItself", [](json&) {}, "", ""},
        RefusalCase{"TooFewPoints", [](json& d) { d["points"].erase(d["points"].begin() + 2, d["points"].end()); },
                    "points", "at least 4 control points, found 2"},
        RefusalCase{"NaNWidth", [](json& d) { d["points"][2]["width"] = kNaN; }, "points[2].width", "finite"},
        RefusalCase{"InfiniteHeight", [](json& d) { d["points"][4]["height"] = kInf; }, "points[4].height", "finite"},
        RefusalCase{"WidthZero", [](json& d) { d["points"][1]["width"] = 0; }, "points[1].width",
                    "must lie within 2 ... 40 m, found 0"},
        RefusalCase{"WidthOfAContinent", [](json& d) { d["points"][1]["width"] = 3.4e38; }, "points[1].width",
                    "must lie within 2 ... 40 m, found 3.4e+38"},
        RefusalCase{"PointAThousandKilometresAway", [](json& d) { d["points"][3]["pos"] = {1e6, 170}; },
                    "points[3].pos", "within -20000 ... 20000 m, found 1000000"},
        RefusalCase{"HeightIntoSpace", [](json& d) { d["points"][2]["height"] = 1e30; }, "points[2].height",
                    "must lie within -500 ... 2000 m"},
        RefusalCase{"RoadTooLongForAnyRace",
                    [](json& d) {
                        json p = json::array();
                        // Seven legs of about 38 km each make some 266 km of road, while x stays
                        // at 19000 m either way, inside the 20000 m limit. The length is at fault
                        // here, not a position.
                        for (int i = 0; i < 8; ++i) p.push_back({{"pos", {i % 2 ? 19000 : -19000, i * 400}}});
                        d["points"] = p;
                    },
                    "points", "longer than any track"},
        RefusalCase{"TooManyPoints",
                    [](json& d) {
                        json p = json::array();
                        // One point more than the 2000 allowed. At 2 m apart they reach z = 4000,
                        // so the positions stay well within their own range.
                        for (int i = 0; i < 2001; ++i) p.push_back({{"pos", {0, i * 2}}});
                        d["points"] = p;
                    },
                    "points", "has 2001 entries, at most 2000"},
        RefusalCase{"PositionNotAPair", [](json& d) { d["points"][1]["pos"] = {1, 2, 3}; }, "points[1].pos", "2 numbers"},
        RefusalCase{"SurfaceRunsOutOfOrder", [](json& d) { d["surfaces"][1]["from"] = 0; }, "surfaces[1].from",
                    "after the previous"},
        RefusalCase{"ZoneOnAMissingNode", [](json& d) { d["zones"][0]["node"] = 400; }, "zones[0].node",
                    "node 400 does not exist"},
        RefusalCase{"ZoneOnANegativeNode", [](json& d) { d["zones"][1]["node"] = -1; }, "zones[1].node", "does not exist"},
        RefusalCase{"UnknownZoneName", [](json& d) { d["zones"][0]["kind"] = "Faster"; }, "zones[0].kind",
                    "unknown zone kind"},
        RefusalCase{"ZoneKindPast7", [](json& d) { d["zones"][1]["kind"] = 8; }, "zones[1].kind", "within 0 ... 7"},
        RefusalCase{"NegativeBreakTime", [](json& d) { d["zones"][0]["breakTime"] = -1; }, "zones[0].breakTime",
                    "within 0 ... 30 s"},
        RefusalCase{"TwoZonesOnANode", [](json& d) { d["zones"][1]["node"] = 10; }, "zones[1].node", "already has a zone"},
        RefusalCase{"StartEqualToEnd", [](json& d) { d["endNode"] = 1; }, "endNode", "same node 1"},
        RefusalCase{"EndPastThePath", [](json& d) { d["endNode"] = 35; }, "endNode", "node 35 does not exist"},
        RefusalCase{"CheckpointOnAMissingNode", [](json& d) { d["checkpoints"][1] = 99; }, "checkpoints[1]",
                    "does not exist"},
        RefusalCase{"MissingName", [](json& d) { d.erase("name"); }, "name", "is missing"},
        RefusalCase{"RoadCrossingItself", [](json& d) { makeCrossing(d, false, 0); }, "points[", "crosses itself"},
        RefusalCase{"BridgeFlagAtTheSameHeight", [](json& d) { makeCrossing(d, true, 1); }, "points[", "a bridge needs"},
        RefusalCase{"BridgeWithClearance", [](json& d) { makeCrossing(d, true, 6); }, "", ""},
        RefusalCase{"RampPastTheEnd", [](json& d) { d["ramps"] = {{{"at", 320}, {"length", 30}}}; }, "ramps[0].length",
                    "past the end"},
        RefusalCase{"RampOfNoKnownShape", [](json& d) { d["ramps"] = {{{"at", 20}, {"shape", "loop"}}}; },
                    "ramps[0].shape", "\"wedge\" or \"hump\""},
        RefusalCase{"WedgeOnATwoWayTrack",
                    [](json& d) {
                        // The wedge is a known shape; it is the two-way flag set with it that
                        // brings the refusal.
                        d["reversible"] = true;
                        // The outermost braces make an array and the next pair its single object,
                        // hence ramps[0] in the expected field.
                        d["ramps"] = {{{"at", 20}, {"shape", "wedge"}}};
                    },
                    "ramps[0].shape", "needs humps"},
        RefusalCase{"WallOnNoSide", [](json& d) { d["walls"] = {{{"from", 0}, {"to", 50}, {"side", "up"}}}; },
                    "walls[0].side", "\"left\", \"right\" or \"both\""},
        RefusalCase{"PropWithAFlatSide",
                    [](json& d) { d["scenery"] = {{{"kind", "tree"}, {"at", 10}, {"size", {1, 0, 1}}}}; },
                    "scenery[0].size", "every component must lie within 0.05 ... 200 m"},
        RefusalCase{"PropsEveryMetreForTooLong",
                    [](json& d) {
                        d["scenery"] = json::array();
                        // Each entry asks for about 300 props. Sixteen of them make about 4800,
                        // and the seventeenth, index 16, passes 5000, so the error must name the
                        // entry that breaks the total and not the first or last one.
                        for (int i = 0; i < 20; ++i)
                            d["scenery"].push_back({{"kind", "tree"}, {"at", 0}, {"every", 1}, {"until", 300}});
                    },
                    "scenery[16]", "at most 5000"},
        RefusalCase{"NodeSpacingTooWide", [](json& d) { d["nodeSpacing"] = 30; }, "nodeSpacing", "8 ... 15"}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

// The road runs up its first leg, comes back across it at z = 150 and again at z = 50: the
// refusal names the crossing that comes first along the road, as a rider would meet it.
TEST(TrackLoader, NamesTheFirstOfTwoCrossingsAlongTheRoad) {
    json doc = test::smallTrack();
    json points = json::array();
    // The first leg is x = 0 again, through points 0, 1 and 2. The leg from point 5 to 6 cuts it
    // at z = 150, between points 1 and 2; the leg from point 8 to 9 cuts it at z = 50, between
    // points 0 and 1.
    const float pts[][2] = {{0, 0},      {0, 100},  {0, 200},  {80, 260}, {140, 200}, {100, 150},
                            {-60, 150}, {-120, 100}, {-60, 50}, {80, 50},  {140, 50}};
    for (const auto& p : pts) points.push_back({{"pos", {p[0], p[1]}}});
    doc["points"] = points;
    doc["zones"] = json::array();
    doc["checkpoints"] = json::array();
    doc["surfaces"] = json::array({{{"from", 0}, {"surface", "street"}}});
    const auto result = TrackLoader::parse(doc, "tracks/test.json");
    ASSERT_FALSE(result.ok());
    // From the start, z = 50 is reached before z = 150, so the pair is 0 and 8. A search ordered
    // by the returning leg would report point 5 instead.
    EXPECT_EQ(result.error().field, "points[8]") << result.error().message();
    EXPECT_NE(result.error().reason.find("between points 0 and 8"), std::string::npos) << result.error().message();
}

TEST(TrackLoader, RefusesTextThatIsNotJsonAndFilesThatAreMissing) {
    // The text stops after a key's colon, so it fails as JSON before any field can be judged. The
    // second argument is the name to put in the error.
    const auto text = TrackLoader::parseText("{ \"name\": ", "tracks/cut.json");
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().file, "tracks/cut.json");
    EXPECT_NE(text.error().reason.find("not valid JSON"), std::string::npos);

    const auto missing = TrackLoader::loadFile("no/such/track.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().reason.rfind("cannot be opened", 0), 0u) << missing.error().reason;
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
    // The change falls exactly between 2 and 3: the second run already holds at its first index.
    EXPECT_EQ(t.surfaceAt(3), "dirt");
    // With 35 nodes the last valid one is 34, which is why the table's endNode of 35 is refused.
    EXPECT_EQ(TrackLoader::nodeCount(t), 35);
}

// The shipped tracks: every one loads, is long enough for a 60-120 s race, brakes before
// its bends and speeds up after them, has jumps and checkpoints; one serves reversed races.
TEST(TrackLoader, ShippedTracksLoadAndMakeRaces) {
    int reversible = 0, files = 0;
    const auto index = DataIndex::load(test::assetPath("data/tracks"));
    ASSERT_TRUE(index.ok()) << index.error().message();
    EXPECT_TRUE(index.value().strays().empty());
    for (int n = 0; n < index.value().count(); ++n) {
        ++files;
        SCOPED_TRACE(index.value().name(n));
        const auto result = TrackLoader::loadFile(index.value().path(n));
        // A failed ASSERT leaves the whole test, so the tracks after a broken one are not looked
        // at.
        ASSERT_TRUE(result.ok()) << result.error().message();
        const TrackData& t = result.value();
        const float length = CentreLine(t, t.sampleSpacing).length();
        // The test ride's loop is short on purpose; every other file is a race track.
        const bool testLoop = index.value().name(n) == "test_loop.json";
        EXPECT_GE(length, testLoop ? 800.0f : 2000.0f);
        EXPECT_LE(length, testLoop ? 1500.0f : 5000.0f);
        // The share of the road between the two race nodes, taking nodes as evenly spaced. From
        // node 1 to 30 of 35 on a 2000 m road gives 29 / 35 * 2000, about 1657 m, too short for a
        // race track. The absolute value allows an end node below the start node, and the casts
        // avoid integer division.
        const float raced = length * static_cast<float>(std::abs(t.endNode - t.startNode)) /
                            static_cast<float>(TrackLoader::nodeCount(t));
        EXPECT_GE(raced, testLoop ? 0.9f * length : 1800.0f) << "race distance";
        EXPECT_FALSE(t.ramps.empty());
        EXPECT_GE(t.checkpoints.size(), 2u);
        // Counts the zones whose kind is in the given list. Kind 7 counts as braking in both
        // directions, while 5 is a boost forwards and braking in reverse.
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
    // Without these two lower bounds an empty index, or one with no reversible track, would pass
    // unnoticed.
    EXPECT_GE(files, 3);
    EXPECT_GE(reversible, 1);
}

} // namespace
} // namespace skid
