// Loading bike descriptions: the shipped file loads, bad values name file, field and reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/BikeFixture.h"
#include "tests/support/TestAssets.h"
#include "vehicle/BikeDescription.h"

namespace skid {
namespace {

// The base that the tests below edit. It must stay loadable as it stands, or a refusal could come
// from something other than the edit under test.
const char* kMinimal = R"({
  "name": "t",
  "body": { "mass": 200, "colliders": [ { "size": [1, 1, 1], "center": [0, 0, 0] } ] },
  "parts": { "MainBody": [0, 0, 0], "bikeSteer": [0, 0, 1], "AxleFront": [0, -1, 1],
             "AxleBack": [0, -1, -1], "bikerMan": [0, 0, 0] }
})";

TEST(BikeDescription, ShippedSportBikeLoadsWithItsOverrides) {
    const LoadResult<BikeDescription> r = loadBikeDescription(test::assetPath("data/bikes/sport.json"));
    ASSERT_TRUE(r.ok()) << r.error().message();
    const BikeDescription& d = r.value();
    EXPECT_EQ(d.name, "sport");
    EXPECT_GT(d.mass, 0.0f);
    EXPECT_FALSE(d.colliders.empty());
    EXPECT_FLOAT_EQ(d.wheels.Radius, 0.3f);
    // Values the file leaves out keep the record's start values; the ones it sets win.
    EXPECT_FLOAT_EQ(d.setting.bikePower, 120.0f);
    EXPECT_FLOAT_EQ(d.setting.maxWheelie, 40.0f);
    EXPECT_EQ(d.setting.shiftCentre, Vec3(0.0f, -0.8f, 0.35f));
    // ASSERT rather than EXPECT, because the next lines dereference the optional and must not run
    // when it is empty.
    ASSERT_TRUE(d.upgrades.has_value());
    EXPECT_EQ(d.upgrades->engineCurve.size(), 4u);
    EXPECT_FLOAT_EQ(d.upgrades->engineCurve[0], 1.0f) << "level 0 is the bike as designed";
    EXPECT_NE(d.upgrades->ENPF_Name, d.upgrades->BRPF_Name);
    ASSERT_TRUE(d.rider.has_value()) << "the rider needs grips and pegs to hold";
    // Its own torque curve reaches the bike; the band width stays the drive step's.
    ASSERT_TRUE(d.efficiencyTable.has_value());
    EXPECT_EQ(d.efficiencyTable->size(), 22u);
    EXPECT_FALSE(d.efficiencyTableStep.has_value());
    // A settle time of 0 runs no frame (0 / 0.02 + 0.5 truncates to 0), so the checks see the bike
    // as it was built. The description carries no band width, so the 250 checked below is the
    // bike's own.
    test::BikeFixture f(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, d, 0.0f);
    EXPECT_EQ(f.bike().efficiencyTable, *d.efficiencyTable);
    EXPECT_FLOAT_EQ(f.bike().efficiencyTableStep, 250.0f);
}

// A bike may give a surface its own looseness and dust colour; the rest comes from the
// game's surface table.
TEST(BikeDescription, ReadsTheBikesOwnSurfaceEntries) {
    nlohmann::json doc = nlohmann::json::parse(kMinimal);
    doc["setting"] = {{"hitGround", {{{"tag", "sand"}, {"grounded", true}, {"brakeColor", {0.8, 0.7, 0.5, 0.8}}}, {}}}};
    const LoadResult<BikeDescription> r = parseBikeDescription(doc.dump(), "bikes/t.json");
    ASSERT_TRUE(r.ok()) << r.error().message();
    const auto& table = r.value().setting.hitGround;
    // Entries keep the file's order, and the empty one is kept rather than dropped.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].tag, "sand");
    EXPECT_TRUE(table[0].grounded);
    EXPECT_EQ(table[0].brakeColor, Vec4(0.8f, 0.7f, 0.5f, 0.8f));
    EXPECT_EQ(table[1].tag, "street") << "an entry without a tag";
    EXPECT_FALSE(table[1].grounded);
}

// One way to spoil the minimal bike, with the complaint the loader must answer with.
struct BikeCase {
    std::string name;
    std::string pointer;    // JSON pointer to change
    nlohmann::json value;   // null removes the field; "@huge@" writes 1e400, too large for a double
    std::string expected;   // part of the message after the file name
    bool upgrades = false;  // start from a bike that has upgrade tables
};

// googletest finds this overload through the argument's namespace and prints the case's name in
// its messages instead of a dump of the struct.
void PrintTo(const BikeCase& c, std::ostream* os) { *os << c.name; }

class BikeRefusal : public testing::TestWithParam<BikeCase> {};

// Edits the parsed minimal bike at one place, writes it out as text again and expects the parser
// to refuse it. The message must begin with the file name and contain the expected part.
TEST_P(BikeRefusal, NamesFileFieldAndReason) {
    const BikeCase& c = GetParam();
    nlohmann::json doc = nlohmann::json::parse(kMinimal);
    // Added before the pointer is applied, because the cases that set this flag change a field
    // inside these tables.
    if (c.upgrades)
        doc["upgrades"] = {{"keys", {{"engine", "E"}, {"brakes", "B"}, {"tyres", "T"}}},
                           {"engineCurve", {1, 1.1, 1.2, 1.3}}, {"speedCurve", {1, 1, 1, 1}},
                           {"brakesCurve", {1, 1, 1, 1}}, {"tyresCurve", {1, 1, 1, 1, 1.5}}};
    const nlohmann::json::json_pointer ptr(c.pointer);
    // Removal needs the parent object and the last key: /body/mass erases "mass" from /body.
    // Assignment creates a member that is absent, which is how the cases for /wheels and /engine
    // add a whole section.
    if (c.value.is_null()) doc[ptr.parent_pointer()].erase(ptr.back());
    else doc[ptr] = c.value;
    std::string text = doc.dump();
    // A json value cannot carry this number: as a double it is infinite, and dump writes that as
    // null. So the marker is swapped in the finished text, all 8 characters with both quotes,
    // leaving a bare 1e400.
    if (const size_t at = text.find("\"@huge@\""); at != std::string::npos) text.replace(at, 8, "1e400");
    const LoadResult<BikeDescription> r = parseBikeDescription(text, "bikes/t.json");
    ASSERT_FALSE(r.ok());
    const std::string message = r.error().message();
    // rfind with position 0 can only match at the start, so this is a test for the prefix.
    EXPECT_EQ(message.rfind("bikes/t.json: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
}

// Must equal the marker searched for in the test body, without its quotes.
const nlohmann::json kHuge = "@huge@";

// In these values a braced list whose elements are all pairs starting with a string becomes an
// object, and other lists become arrays; an empty array has to be spelled json::array(). The first
// gear is the reverse one and must be negative, the later ones positive. 3e38 still fits a float,
// so only the range check can refuse it, while 1e400 already fails in the JSON parser. The last
// argument turns each case's name into a test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BikeDescription, BikeRefusal,
    testing::Values(
        BikeCase{"MassMissing", "/body/mass", nullptr, "body.mass: is missing"},
        BikeCase{"MassZero", "/body/mass", 0, "body.mass: must lie within 50 ... 1000 kg, found 0"},
        BikeCase{"MassOfAPlanet", "/body/mass", 3e38, "body.mass: must lie within 50 ... 1000 kg, found 3e+38"},
        BikeCase{"MassBeyondADouble", "/body/mass", kHuge, "body.mass: is not valid JSON: number overflow"},
        BikeCase{"MassText", "/body/mass", "heavy", "body.mass: expected a number"},
        BikeCase{"NegativeDrag", "/body/drag", -1, "body.drag: must lie within 0 ... 1"},
        BikeCase{"HugeDrag", "/body/drag", 1e30, "body.drag: must lie within 0 ... 1"},
        BikeCase{"FlatBox", "/body/colliders/0/size", {1, 0, 1}, "body.colliders[0].size: every component"},
        BikeCase{"HugeBox", "/body/colliders/0/size", {1, 1e30, 1}, "body.colliders[0].size: every component"},
        BikeCase{"ShortVector", "/parts/AxleBack", {0, 1}, "parts.AxleBack: expected an array of 3"},
        BikeCase{"PartMissing", "/parts/bikeSteer", nullptr, "parts.bikeSteer: is missing"},
        BikeCase{"UnknownWheelField", "/wheels", {{"Radious", 0.3}}, "wheels.Radious: unknown field"},
        BikeCase{"ZeroTravel", "/wheels", {{"Distance", 0}}, "wheels.Distance: must lie within"},
        BikeCase{"HugeWheel", "/wheels", {{"Radius", 1e30}}, "wheels.Radius: must lie within 0.15 ... 0.6 m"},
        BikeCase{"SettingTypo", "/setting", {{"bikePowr", 1}}, "setting.bikePowr: unknown field"},
        BikeCase{"ForwardGearNegative", "/setting", {{"gears", {-10, 9, -1}}}, "setting.gears[2]: must lie within 0.1"},
        BikeCase{"NoReverse", "/setting", {{"gears", {10, 9}}}, "setting.gears[0]: must lie within -50 ... -0.1"},
        BikeCase{"RpmBandUpsideDown", "/setting", {{"shiftDownRPM", 5000}}, "setting.shiftDownRPM: must be below"},
        BikeCase{"UpShiftAtTheLimiter", "/setting", {{"shiftUpRPM", 5200}}, "setting.shiftUpRPM: must be below 5200"},
        BikeCase{"EmptyTorqueCurve", "/engine", {{"efficiencyTable", nlohmann::json::array()}}, "engine.efficiencyTable: expected a non-empty"},
        BikeCase{"NegativeTorqueFactor", "/engine", {{"efficiencyTable", {1, -0.1}}}, "engine.efficiencyTable[1]: must lie within 0 ... 4"},
        BikeCase{"ZeroBandWidth", "/engine", {{"efficiencyTableStep", 0}}, "engine.efficiencyTableStep: must lie within 50 ... 2000 rpm"},
        BikeCase{"EngineTypo", "/engine", {{"efficiencyTabel", {1}}}, "engine.efficiencyTabel: unknown field"},
        BikeCase{"SurfaceTagNotText", "/setting", {{"hitGround", {{{"tag", 3}}}}}, "setting.hitGround[0].tag"},
        BikeCase{"ThreeUpgradeLevelsOnly", "/upgrades/engineCurve", {1, 1.1, 1.2}, "upgrades.engineCurve: expected an entry for each", true},
        BikeCase{"UpgradeHalvesTooMuch", "/upgrades/tyresCurve", {1, 1, 0.2, 1}, "upgrades.tyresCurve[2]: must lie within 0.25 ... 4", true},
        BikeCase{"UpgradeTooStrong", "/upgrades/speedCurve", {1, 1, 1, 5}, "upgrades.speedCurve[3]: must lie within", true},
        BikeCase{"SharedUpgradeKey", "/upgrades/keys/tyres", "E", "upgrades.keys: the three upgrades need three different keys", true},
        BikeCase{"EmptyUpgradeKey", "/upgrades/keys/brakes", "", "upgrades.keys.brakes: expected the name", true},
        BikeCase{"NoBrakesTable", "/upgrades/brakesCurve", nullptr, "upgrades.brakesCurve: is missing", true}),
    [](const testing::TestParamInfo<BikeCase>& p) { return p.param.name; });

TEST(BikeDescription, RefusesTextThatIsNotJsonAndMissingFiles) {
    // Shows that the unedited base loads, so each refusal above is due to its one change.
    EXPECT_TRUE(parseBikeDescription(kMinimal, "bikes/t.json").ok());
    // NaN is not a JSON value, so the parser itself stops here. The error must still name the
    // field it had reached, which the check on `field` below pins down.
    const LoadResult<BikeDescription> broken = parseBikeDescription("{ \"name\": NaN }", "bikes/t.json");
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error().file, "bikes/t.json");
    EXPECT_EQ(broken.error().field, "name");
    EXPECT_NE(broken.error().reason.find("is not valid JSON"), std::string::npos) << broken.error().reason;
    // A file that cannot be opened comes back as an error value like a bad field does, with the
    // path as it was passed in.
    const LoadResult<BikeDescription> missing = loadBikeDescription("no/such/bike.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().file, "no/such/bike.json");
    EXPECT_NE(missing.error().reason.find("cannot be opened"), std::string::npos);
}

} // namespace
} // namespace skid
