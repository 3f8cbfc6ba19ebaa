/*
 * Checks the surface table against the shipped data files and against documents broken on purpose.
 * The shipped surface list is read from disk for each use, then loaded as it is or edited in
 * memory and parsed under a made-up path, so no test sees another's changes. Loading reports the
 * first kind of error, a malformed table; checking a loaded track or bike against the table
 * reports the second, a surface name it lacks. The last test follows a good table through the
 * sound bank into the ground entries a bike rides with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/GameSounds.h"
#include "content/DataIndex.h"
#include "content/SurfaceTable.h"
#include "content/TrackLoader.h"
#include "platform/audio/SoundBank.h"
#include "vehicle/BikeDescription.h"
#include "TrackFixture.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

using nlohmann::json;

const std::string kShipped = test::assetPath("data/surfaces.json");

// Parses the file anew on each call, so a case may damage its copy freely. A missing or malformed
// file throws out of json::parse and fails the calling test.
json shippedDocument() {
    std::ifstream in(kShipped);
    return json::parse(in);
}

SurfaceTable shipped() { return SurfaceTable::loadFile(kShipped).value(); }

// Every surface a shipped track lays or the shipped bike names is in the table. Canyon Run's
// gravel section once had no entry, so on gravel the bike kept the sound and dust of the
// surface before it.
TEST(SurfaceTable, KnowsEverySurfaceTheShippedTracksAndBikesName) {
    const auto loaded = SurfaceTable::loadFile(kShipped);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message();
    // A reference into loaded, which has to stay in scope as long as table and the pointers found
    // through it are used.
    const SurfaceTable& table = loaded.value();
    const auto trackIndex = DataIndex::load(test::assetPath("data/tracks"));
    ASSERT_TRUE(trackIndex.ok()) << trackIndex.error().message();
    for (int n = 0; n < trackIndex.value().count(); ++n) {
        const auto track = TrackLoader::loadFile(trackIndex.value().path(n));
        ASSERT_TRUE(track.ok()) << track.error().message();
        const auto refused = table.check(track.value());
        // The streamed message is evaluated only when the expectation fails, which is exactly when
        // refused holds an error to read.
        EXPECT_FALSE(refused.has_value()) << refused->message();
    }
    // Without a lower bound an empty index would skip the loop and pass with nothing checked.
    EXPECT_GE(trackIndex.value().count(), 4);
    const auto bikeIndex = DataIndex::load(test::assetPath("data/bikes"));
    ASSERT_TRUE(bikeIndex.ok()) << bikeIndex.error().message();
    for (int n = 0; n < bikeIndex.value().count(); ++n) {
        const auto bike = loadBikeDescription(bikeIndex.value().path(n));
        ASSERT_TRUE(bike.ok()) << bike.error().message();
        // A bike's setting is checked with its path passed in so that the error can name the file;
        // the track check above takes no path.
        const auto refused = table.check(bike.value().setting, bikeIndex.value().path(n));
        EXPECT_FALSE(refused.has_value()) << refused->message();
    }
    const SurfaceType* gravel = table.find("gravel");
    const SurfaceType* dirt = table.find("dirt");
    ASSERT_NE(gravel, nullptr);
    ASSERT_NE(dirt, nullptr);
    EXPECT_TRUE(gravel->loose);
    EXPECT_NE(gravel->dust, dirt->dust);
    // The refusal test below uses "ice" as its unknown name, so adding such a surface to the
    // shipped file means choosing another name there.
    EXPECT_EQ(table.find("ice"), nullptr);
}

TEST(SurfaceTable, RefusesBrokenFilesNamingFileFieldAndReason) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* field;   // "" when the document must be accepted
        const char* reason;  // a part of the expected reason
    };
    // The changes address the shipped file by position: the first three surfaces must exist, and
    // an entry other than surfaces[1] must be called street. On a mutable document operator[]
    // creates a missing key instead of failing, so after reordering the file a case may build
    // something other than the fault it names. The unchanged file comes first to show that the
    // later refusals stem from the edits.
    const std::vector<Case> cases = {
        {"the shipped file", [](json&) {}, "", ""},
        {"no list", [](json& d) { d.erase("surfaces"); }, "surfaces", "missing"},
        {"empty list", [](json& d) { d["surfaces"] = json::array(); }, "surfaces", "at least one surface"},
        {"a name twice", [](json& d) { d["surfaces"][1]["name"] = "street"; }, "surfaces[1].name", "listed twice"},
        {"empty name", [](json& d) { d["surfaces"][0]["name"] = ""; }, "surfaces[0].name", "must not be empty"},
        {"looseness missing", [](json& d) { d["surfaces"][2].erase("loose"); }, "surfaces[2].loose", "missing"},
        {"dust too bright", [](json& d) { d["surfaces"][0]["dust"] = {0.3, 1.5, 0.3, 1}; }, "surfaces[0].dust",
         "within 0 ... 1"},
        {"a typo", [](json& d) { d["surfaces"][0]["lose"] = true; }, "surfaces[0].lose", "unknown field"},
        {"unknown texture", [](json& d) { d["surfaces"][0]["look"]["texture"] = "marble"; },
         "surfaces[0].look.texture", "\"marble\""},
        {"sound of no kind", [](json& d) { d["surfaces"][1]["skid"] = {{"rumble", json::object()}}; },
         "surfaces[1].skid", "\"squeal\""},
        {"sound design typo", [](json& d) { d["surfaces"][1]["skid"]["noise"]["grainHertz"] = 100; },
         "surfaces[1].skid.noise.grainHertz", "unknown field"},
        {"loop too long", [](json& d) { d["surfaces"][1]["roll"]["noise"]["seconds"] = 60; },
         "surfaces[1].roll.noise.seconds", "within 0.1 ... 10"},
        {"band of no kind", [](json& d) { d["surfaces"][1]["roll"]["noise"]["bands"][0]["kind"] = "notch"; },
         "surfaces[1].roll.noise.bands[0].kind", "\"notch\""},
        {"squeal without pitch", [](json& d) { d["surfaces"][0]["skid"] = {{"squeal", {{"hz", 0}}}}; },
         "surfaces[0].skid.squeal.hz", "within 1 ... 20000"},
        {"negative seed", [](json& d) { d["surfaces"][0]["skid"]["noise"]["seed"] = -1; },
         "surfaces[0].skid.noise.seed", "must lie within 0 ... 2147483647, found -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = shippedDocument();
        c.change(doc);
        const auto r = SurfaceTable::parse(doc, "data/surfaces.json");
        if (!*c.field) {
            EXPECT_TRUE(r.ok()) << r.error().message();
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().file, "data/surfaces.json");
        // The field must match exactly, down to the array index, while the reason need only
        // contain the expected words.
        EXPECT_EQ(r.error().field, c.field);
        EXPECT_NE(r.error().reason.find(c.reason), std::string::npos) << r.error().reason;
    }
}

// A track or bike that names a surface the table lacks is refused with its own file and the
// field that names it.
TEST(SurfaceTable, RefusesTracksAndBikesNamingAnUnknownSurface) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* field;
    };
    // The last two cases differ in width: smallTrack's verge is 2 m wide, so "ice" there is
    // refused, while at width 0 nothing is laid and the same name passes.
    const std::vector<Case> cases = {
        {"a road run", [](json& t) { t["surfaces"][1]["surface"] = "ice"; }, "surfaces[1].surface"},
        {"a ramp", [](json& t) { t["ramps"] = {{{"at", 100}, {"surface", "ice"}}}; }, "ramps[0].surface"},
        {"the verge", [](json& t) { t["verge"]["surface"] = "ice"; }, "verge.surface"},
        {"no verge to lay", [](json& t) { t["verge"] = {{"width", 0.0}, {"surface", "ice"}}; }, ""},
    };
    const SurfaceTable table = shipped();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = test::smallTrack();
        c.change(doc);
        const auto track = TrackLoader::parse(doc, "tracks/test.json");
        // The loader accepts an unknown surface name; only the table's check refuses it, so
        // parsing has to succeed first.
        ASSERT_TRUE(track.ok()) << track.error().message();
        const auto refused = table.check(track.value());
        if (!*c.field) {
            EXPECT_FALSE(refused.has_value());
            continue;
        }
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->file, "tracks/test.json");
        EXPECT_EQ(refused->field, c.field);
        EXPECT_NE(refused->reason.find("unknown surface \"ice\""), std::string::npos) << refused->reason;
    }
    BikeSetting bike;
    // The first entry keeps its default tag and must pass, so that the error points at index 1.
    bike.hitGround = {HitGround{}, HitGround{"ice"}};
    const auto refused = table.check(bike, "bikes/t.json");
    ASSERT_TRUE(refused.has_value());
    // rfind with start position 0 matches only at the beginning, making this a prefix test on
    // file, field and reason in that order.
    EXPECT_EQ(refused->message().rfind("bikes/t.json: setting.hitGround[1].tag: unknown surface \"ice\"", 0), 0u)
        << refused->message();
}

TEST(SurfaceTable, GroundTableGivesEverySurfaceItsLoosenessDustAndClips) {
    const SurfaceTable table = shipped();
    SoundBank bank(8000);
    // The clips must be in the bank before groundTable is called, since the entries are expected
    // to carry them.
    GameSounds::addTo(bank, table);
    const std::vector<HitGround> ground = table.groundTable(bank);
    // The loop indexes both lists with the same i, so a size mismatch has to end the test here.
    ASSERT_EQ(ground.size(), table.surfaces.size());
    for (size_t i = 0; i < ground.size(); ++i) {
        const SurfaceType& s = table.surfaces[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(ground[i].tag, s.name);
        // A loose surface is one whose entry has grounded set: gravel gives grounded true, with
        // the clips skid_gravel and roll_gravel.
        EXPECT_EQ(ground[i].grounded, s.loose);
        EXPECT_EQ(ground[i].brakeColor, s.dust);
        ASSERT_NE(ground[i].brakeSound, nullptr);
        ASSERT_NE(ground[i].groundSound, nullptr);
        EXPECT_EQ(ground[i].brakeSound->name(), "skid_" + s.name);
        EXPECT_EQ(ground[i].groundSound->name(), "roll_" + s.name);
    }
}

} // namespace
} // namespace skid
