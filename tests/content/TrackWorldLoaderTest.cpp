/*
 * Checks how world files, which describe a track's sky, land, water and props, are parsed, refused
 * and matched to tracks. The first two tests work on one small in-memory document, broken in a
 * different way for each refusal and then read unchanged. The last walks the shipped data in both
 * directions, from tracks to worlds and back, and ends with a track that has no world file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "content/SurfaceTable.h"
#include "content/TrackWorldLoader.h"
#include "ShippedTracks.h"

namespace skid {
namespace {

using nlohmann::json;

// A valid document that the refusal cases lean on: fogStart of 100 makes a fogEnd of 80 wrong, a
// band from 1 makes an end at 0.5 wrong, and there are two strata so that index 1 exists. Changing
// these values can turn a case into a different error.
json smallWorld() {
    return json{{"sky", {{"horizon", {0.8, 0.8, 0.9}}, {"sunElevation", 20}, {"fogStart", 100}, {"fogEnd", 600}}},
                {"terrain", {{"both", {{"rise", 10}}}, {"right", {{"rise", -5}, {"cliff", 1}}}}},
                {"ground", {{"texture", "sand"}, {"strata", {{0.7, 0.4, 0.2}, {0.8, 0.6, 0.4}}}}},
                {"water", {{"level", -1.5}}},
                {"surfaces", {{"grass", {0.6, 0.55, 0.3}}}},
                {"props", {{{"kind", "pine"}, {"from", 1}, {"to", 12}, {"every", 4}}}}};
}

TEST(TrackWorldLoader, RefusesBrokenFilesNamingFileFieldAndReason) {
    const struct {
        const char* what;
        std::function<void(json&)> change;
        const char* field;   // "" when the document must be accepted
        const char* reason;
    } cases[] = {
        {"the fixture itself", [](json&) {}, "", ""},
        {"an empty file: the default world", [](json& w) { w = json::object(); }, "", ""},
        {"sun below the horizon", [](json& w) { w["sky"]["sunElevation"] = -10; }, "sky.sunElevation", "5 ... 85"},
        {"fog ending before it starts", [](json& w) { w["sky"]["fogEnd"] = 80; }, "sky.fogEnd", "beyond fogStart"},
        {"colour past white", [](json& w) { w["sky"]["horizon"] = {1.2, 0.8, 0.9}; }, "sky.horizon", "0 ... 1"},
        {"cliff of more than a wall", [](json& w) { w["terrain"]["right"]["cliff"] = 2; }, "terrain.right.cliff", "0 ... 1"},
        {"rise width of nothing", [](json& w) { w["terrain"]["both"]["riseWidth"] = 0; }, "terrain.both.riseWidth", "0.5"},
        {"unknown ground grain", [](json& w) { w["ground"]["texture"] = "lava"; }, "ground.texture", "unknown \"lava\""},
        {"a stratum that is no colour", [](json& w) { w["ground"]["strata"][1] = {0.5, 0.5}; }, "ground.strata[1]", "3 numbers"},
        {"water above the road", [](json& w) { w["water"]["level"] = 2; }, "water.level", "-30 ... 0"},
        {"tint for no surface", [](json& w) { w["surfaces"]["lava"] = {1, 0, 0}; }, "surfaces.lava", "unknown \"lava\""},
        {"unknown prop", [](json& w) { w["props"][0]["kind"] = "palm"; }, "props[0].kind", "unknown \"palm\""},
        {"band ending before it starts", [](json& w) { w["props"][0]["to"] = 0.5; }, "props[0].to", "beyond from"},
        {"props packed tighter than half a metre", [](json& w) { w["props"][0]["every"] = 0.1; }, "props[0].every", "0.5"},
        {"side of no road", [](json& w) { w["props"][0]["side"] = "up"; }, "props[0].side", "unknown \"up\""},
    };
    // Loaded once and lent to each parse by pointer. The next test leaves the argument out, so a
    // world can also be read without a table.
    const auto surfaces = SurfaceTable::loadFile(test::assetPath("data/surfaces.json"));
    ASSERT_TRUE(surfaces.ok()) << surfaces.error().message();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document each time, so one case's damage does not reach the next.
        json doc = smallWorld();
        c.change(doc);
        const auto result = TrackWorldLoader::parse(doc, "worlds/test.json", &surfaces.value());
        if (std::string_view(c.field).empty()) {
            EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message());
            continue;
        }
        // Unlike the parameterized track tests, all cases share one test body, so a document
        // wrongly accepted here ends the loop and hides the cases after it.
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().file, "worlds/test.json");
        // The whole field path must match here, not just its beginning.
        EXPECT_EQ(result.error().field, c.field);
        EXPECT_NE(result.error().reason.find(c.reason), std::string::npos) << result.error().reason;
    }
}

TEST(TrackWorldLoader, BothSidesAreSharedUntilASideSaysOtherwise) {
    const auto result = TrackWorldLoader::parse(smallWorld(), "worlds/test.json");
    ASSERT_TRUE(result.ok()) << result.error().message();
    const TrackWorld& w = result.value();
    // The left side has no entry of its own and takes the shared rise of 10; the right side's -5
    // replaces it.
    EXPECT_FLOAT_EQ(w.left.rise, 10.0f);
    EXPECT_FLOAT_EQ(w.right.rise, -5.0f);
    EXPECT_FLOAT_EQ(w.right.cliff, 1.0f);
    // The cliff was given for the right side alone and must not leak to the left.
    EXPECT_FLOAT_EQ(w.left.cliff, 0.0f);
    EXPECT_TRUE(w.water.present);
    ASSERT_EQ(w.props.size(), 1u);
    // The fixture's prop names no side, so this is the default.
    EXPECT_EQ(w.props[0].side, WorldProps::Side::Both);
}

// Every shipped track has a world of its own, and every world file belongs to a track.
TEST(TrackWorldLoader, EveryShippedTrackHasItsOwnWorld) {
    const std::string data = test::assetPath("data");
    const auto surfaces = SurfaceTable::loadFile(data + "/surfaces.json");
    ASSERT_TRUE(surfaces.ok()) << surfaces.error().message();
    int tracks = 0;
    for (const std::string& track : test::shippedTrackFiles()) {
        ++tracks;
        const std::string world = TrackWorldLoader::pathFor(track);
        // Checked apart from loading, because forTrack also succeeds when the world file does not
        // exist, as the end of this test shows. A successful load alone would not prove that the
        // track has its own world.
        EXPECT_TRUE(std::filesystem::exists(world)) << track;
        const auto loaded = TrackWorldLoader::forTrack(track, &surfaces.value());
        ASSERT_TRUE(loaded.ok()) << loaded.error().message();
        EXPECT_FALSE(loaded.value().props.empty()) << world;
    }
    // Guards against an empty track list, with which the loop above would check nothing.
    EXPECT_GE(tracks, 4);
    // The way back: a world belongs to the track with the same file name, so a renamed or removed
    // track leaves its world without a partner and fails here.
    for (const auto& entry : std::filesystem::directory_iterator(data + "/worlds"))
        EXPECT_TRUE(std::filesystem::exists(data + "/tracks/" + entry.path().filename().string())) << entry.path();
    const auto fallback = TrackWorldLoader::forTrack(data + "/tracks/no_such_track.json");
    ASSERT_TRUE(fallback.ok());
    // An empty file name marks a world that was not read from disk, which lets a caller tell the
    // fallback from a real one.
    EXPECT_TRUE(fallback.value().file.empty());
}

} // namespace
} // namespace skid
