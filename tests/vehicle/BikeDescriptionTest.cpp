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

const char* kMinimal = R"({
  "name": "t",
  "body": { "mass": 200, "colliders": [ { "size": [1, 1, 1], "center": [0, 0, 0] } ] },
  "parts": { "MainBody": [0, 0, 0], "bikeSteer": [0, 0, 1], "AxleFront": [0, -1, 1],
             "AxleBack": [0, -1, -1], "bikerMan": [0, 0, 0] }
})";

TEST(BikeDescription, ShippedSportBikeLoadsWithItsOverrides) {
    const BikeDescriptionResult r = loadBikeDescription(test::assetPath("data/bikes/sport.json"));
    ASSERT_TRUE(r.ok()) << r.error;
    const BikeDescription& d = *r.description;
    EXPECT_EQ(d.name, "sport");
    EXPECT_GT(d.mass, 0.0f);
    EXPECT_FALSE(d.colliders.empty());
    EXPECT_FLOAT_EQ(d.wheels.Radius, 0.3f);
    // Values the file leaves out keep the record's start values; the ones it sets win.
    EXPECT_FLOAT_EQ(d.setting.bikePower, 120.0f);
    EXPECT_FLOAT_EQ(d.setting.maxWheelie, 40.0f);
    EXPECT_EQ(d.setting.shiftCentre, Vec3(0.0f, -0.8f, 0.35f));
    // Its own torque curve reaches the bike; the band width stays the drive step's.
    ASSERT_TRUE(d.efficiencyTable.has_value());
    EXPECT_EQ(d.efficiencyTable->size(), 22u);
    EXPECT_FALSE(d.efficiencyTableStep.has_value());
    test::BikeFixture f(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, d, 0.0f);
    EXPECT_EQ(f.bike().efficiencyTable, *d.efficiencyTable);
    EXPECT_FLOAT_EQ(f.bike().efficiencyTableStep, 250.0f);
}

// A bike may give a surface its own looseness and dust colour; the rest comes from the
// game's surface table.
TEST(BikeDescription, ReadsTheBikesOwnSurfaceEntries) {
    nlohmann::json doc = nlohmann::json::parse(kMinimal);
    doc["setting"] = {{"hitGround", {{{"tag", "sand"}, {"grounded", true}, {"brakeColor", {0.8, 0.7, 0.5, 0.8}}}, {}}}};
    const BikeDescriptionResult r = parseBikeDescription(doc.dump(), "bikes/t.json");
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& table = r.description->setting.hitGround;
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].tag, "sand");
    EXPECT_TRUE(table[0].grounded);
    EXPECT_EQ(table[0].brakeColor, Vec4(0.8f, 0.7f, 0.5f, 0.8f));
    EXPECT_EQ(table[1].tag, "street") << "an entry without a tag";
    EXPECT_FALSE(table[1].grounded);
}

TEST(BikeDescription, BadValuesNameFileFieldAndReason) {
    struct Case {
        std::string name;
        std::string pointer;  // JSON pointer to change
        nlohmann::json value;  // null removes the field
        std::string expected;  // part of the message after the file name
    };
    // A number too large for a double reads as infinity: the one way a file can carry one.
    const nlohmann::json inf = "@inf@";
    const std::vector<Case> cases = {
        {"mass missing", "/body/mass", nullptr, "body.mass: is missing"},
        {"mass zero", "/body/mass", 0, "body.mass: must be greater than 0"},
        {"mass beyond a double", "/body/mass", inf, "(document): not valid JSON"},
        {"mass text", "/body/mass", "heavy", "body.mass: expected a number"},
        {"negative drag", "/body/drag", -1, "body.drag: must not be negative"},
        {"flat box", "/body/colliders/0/size", {1, 0, 1}, "body.colliders[0].size: every edge"},
        {"short vector", "/parts/AxleBack", {0, 1}, "parts.AxleBack: expected an array of 3"},
        {"part missing", "/parts/bikeSteer", nullptr, "parts.bikeSteer: is missing"},
        {"unknown wheel field", "/wheels", {{"Radious", 0.3}}, "wheels.Radious: unknown field"},
        {"zero travel", "/wheels", {{"Distance", 0}}, "wheels.Distance: must be greater than 0"},
        {"setting typo", "/setting", {{"bikePowr", 1}}, "setting.bikePowr: unknown field"},
        {"forward gear negative", "/setting", {{"gears", {-10, 9, -1}}}, "setting.gears[2]: forward ratios"},
        {"no reverse", "/setting", {{"gears", {10, 9}}}, "setting.gears[0]: the reverse ratio"},
        {"rpm band upside down", "/setting", {{"shiftDownRPM", 5000}}, "setting.shiftDownRPM: must be below"},
        {"up-shift at the limiter", "/setting", {{"shiftUpRPM", 5200}}, "setting.shiftUpRPM: must be below 5200"},
        {"surface tag not text", "/setting", {{"hitGround", {{{"tag", 3}}}}}, "setting.hitGround[0].tag"},
        {"empty torque curve", "/engine", {{"efficiencyTable", nlohmann::json::array()}}, "engine.efficiencyTable: expected a non-empty"},
        {"negative torque factor", "/engine", {{"efficiencyTable", {1, -0.1}}}, "engine.efficiencyTable[1]: must not be negative"},
        {"zero band width", "/engine", {{"efficiencyTableStep", 0}}, "engine.efficiencyTableStep: must be greater than 0"},
        {"engine typo", "/engine", {{"efficiencyTabel", {1}}}, "engine.efficiencyTabel: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json doc = nlohmann::json::parse(kMinimal);
        const nlohmann::json::json_pointer ptr(c.pointer);
        if (c.value.is_null()) doc[ptr.parent_pointer()].erase(ptr.back());
        else doc[ptr] = c.value;
        std::string text = doc.dump();
        if (const size_t at = text.find("\"@inf@\""); at != std::string::npos) text.replace(at, 7, "1e999");
        const BikeDescriptionResult r = parseBikeDescription(text, "bikes/t.json");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.rfind("bikes/t.json: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
    EXPECT_TRUE(parseBikeDescription(kMinimal, "bikes/t.json").ok());
    const BikeDescriptionResult broken = parseBikeDescription("{ \"name\": NaN }", "bikes/t.json");
    EXPECT_EQ(broken.error, "bikes/t.json: (document): not valid JSON");
    EXPECT_NE(loadBikeDescription("no/such/bike.json").error.find("no/such/bike.json: (file)"), std::string::npos);
}

} // namespace
} // namespace skid
