/*
 * Checks roster reading from both sides: a small in-memory roster is broken in one place per case
 * and must be refused with the right file and field, and the shipped roster must load with
 * difficulty rows that grow strictly stronger. Each broken case starts from a newly built
 * document, so the cases do not affect each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "content/RiderRoster.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

using nlohmann::json;

// Two difficulty rows and one rider of skill 2, the highest that two rows allow. The extra braces
// around the rider make riders an array of one, which the riders[0] paths rely on.
json smallRoster() {
    return json{{"difficultyLevels",
                 {{{"name", "Easy"}, {"waitTime", 3}, {"nodeFollowDistance", 5}, {"maxSpeedMultiplier", 0.7}},
                  {{"name", "Hard"}, {"waitTime", 2}, {"nodeFollowDistance", 4}}}},
                {"riders",
                 {{{"name", "A"},
                   {"skill", 2},
                   {"steering",
                    {{"Steer_Less_2", 1}, {"Steer_Less_4", 0.8}, {"Steer_Less_6", 0.6}, {"Steer_Less_8", 0.4},
                     {"Steer_Less_10", 0.3}, {"Steer_More_10", 0.2}}}}}}};
}

struct RosterCase {
    const char* what;
    std::function<void(json&)> change;
    const char* field;
};

TEST(RiderRoster, RefusesBrokenRosters) {
    // Skill counts from 1, so with two rows both 3 and 0 are out of range. NaN cannot be written
    // in JSON text, which is why the edits work on the parsed document.
    const std::vector<RosterCase> cases = {
        {"skill past the rows", [](json& r) { r["riders"][0]["skill"] = 3; }, "riders[0].skill"},
        {"skill 0", [](json& r) { r["riders"][0]["skill"] = 0; }, "riders[0].skill"},
        {"missing factor", [](json& r) { r["riders"][0]["steering"].erase("Steer_Less_8"); },
         "riders[0].steering.Steer_Less_8"},
        {"NaN wait", [](json& r) { r["difficultyLevels"][1]["waitTime"] = std::numeric_limits<float>::quiet_NaN(); },
         "difficultyLevels[1].waitTime"},
        {"zero multiplier", [](json& r) { r["difficultyLevels"][0]["maxSpeedMultiplier"] = 0; },
         "difficultyLevels[0].maxSpeedMultiplier"},
        {"no riders", [](json& r) { r["riders"] = json::array(); }, "riders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = smallRoster();
        c.change(doc);
        // The name given here must come back unchanged as the error's file.
        const auto result = RiderRoster::parse(doc, "ai/riders.json");
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().file, "ai/riders.json");
        EXPECT_EQ(result.error().field, c.field) << result.error().reason;
    }
}

// The shipped roster: three skills, each row stronger than the one before.
TEST(RiderRoster, ShippedRosterHasThreeDistinctSkills) {
    const auto result = RiderRoster::loadFile(test::assetPath("data/ai/riders.json"));
    ASSERT_TRUE(result.ok()) << result.error().message();
    // Four slots let skills 1 to 3 index directly; at() throws for a skill beyond them, and for a
    // negative one, which the cast turns into a huge index.
    std::vector<int> perSkill(4, 0);
    for (const auto& r : result.value().riders) {
        ++perSkill.at(static_cast<size_t>(r.skill));
        // Must hold before the loop below reads rows 0 to 2.
        ASSERT_EQ(r.difficultyLevels.size(), 3u);
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_GT(r.difficultyLevels[i].maxSpeedMultiplier, r.difficultyLevels[i - 1].maxSpeedMultiplier);
            EXPECT_GT(r.difficultyLevels[i].enginePowerMultiplier, r.difficultyLevels[i - 1].enginePowerMultiplier);
        }
    }
    for (int s = 1; s <= 3; ++s) EXPECT_GE(perSkill[static_cast<size_t>(s)], 1) << "skill " << s;
}

} // namespace
} // namespace skid
