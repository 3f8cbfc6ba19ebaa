/*
 * Tests LevelTable against the real tracks and riders, which the fixture loads once and shares
 * among its tests. The shipped table is checked for the game's own rules, and small tables built
 * in memory are checked for refusals and for a level ridden backwards. Those tables follow the
 * shipped pattern, in which levels at even positions are sprints and those at odd positions have
 * checkpoints. The node numbers used belong to the shipped tracks, so a change to a track's nodes
 * can break these tests without any change to the table's code.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/LevelTable.h"
#include "content/RiderRoster.h"
#include "content/TrackLoader.h"
#include "tests/support/TestAssets.h"

using namespace skid;
using nlohmann::json;

namespace {

// Tracks and roster are static because SetUpTestSuite is, and it runs once before the first test.
// The tests must leave them unchanged, as the next one sees the same objects.
class LevelTableTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : {"harbour_sprint", "canyon_run", "forest_loop"}) {
            auto t = TrackLoader::loadFile(test::assetPath("data/tracks/") + name + ".json");
            ASSERT_TRUE(t.ok()) << t.error().message();
            // Stored under the name that a level's "track" field uses, so a level can refer to
            // these three tracks and no others.
            tracks_[name] = t.value();
        }
        auto r = RiderRoster::loadFile(test::assetPath("data/ai/riders.json"));
        ASSERT_TRUE(r.ok());
        roster_ = r.value();
    }
    static std::map<std::string, TrackData> tracks_;
    static RiderRoster roster_;

    // Builds a valid level to be spoiled by one change. Its numbers fit together: checkpoints 80
    // and 158 lie in riding order between nodes 2 and 200, rewards fall from 150 to 60, and the
    // star times 5 and 10 stay under the start time of 30. An odd index adds the clock and
    // checkpoints, which a sprint must not have.
    static json level(int index) {
        json l = {{"name", "L"},         {"track", "harbour_sprint"}, {"startPoint", 2},  {"endPoint", 200},
                  {"reward1", 150},      {"reward2", 100},            {"reward3", 60},
                  {"opponents", json::array({{{"rider", "Marla"}, {"difficulty", "Rookie"}},
                                             {{"rider", "Bram"}, {"difficulty", "Rookie"}},
                                             {{"rider", "Dex"}, {"difficulty", "Racer"}}})}};
        if (index % 2 == 1) {
            l["startTime"] = 30;
            l["timePerCP"] = 10;
            l["stars2Time"] = 5;
            l["stars3Time"] = 10;
            l["checkpoints"] = {80, 158};
        }
        return l;
    }
};
// Static members declared in a class without inline need one definition outside it, or the program
// does not link.
std::map<std::string, TrackData> LevelTableTest::tracks_;
RiderRoster LevelTableTest::roster_;

TEST_F(LevelTableTest, TheGamesTableHasTenFairLevels) {
    auto loaded = LevelTable::loadFile(test::assetPath("data/levels.json"), tracks_, roster_);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message();
    const auto& levels = loaded.value().levels;
    ASSERT_EQ(levels.size(), 10u);
    int reversed = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelRecord& r = levels[i].record;
        reversed += r.reversed() ? 1 : 0;
        EXPECT_EQ(levels[i].opponents.size(), 3u);
        EXPECT_EQ(r.TotalCheckpoint > 0, i % 2 == 1) << i;
        // Compared with the level two places back, which is the previous one of the same kind:
        // level 3 with level 1, level 4 with level 2. A sprint may thus pay less than the
        // checkpoint level before it.
        if (i >= 2) {
            EXPECT_GT(r.reward1, levels[i - 2].record.reward1) << "rewards grow with the level";
        }
    }
    EXPECT_GE(reversed, 2);
}

TEST_F(LevelTableTest, RefusedLevelsNameTheFieldAndReason) {
    struct Case {
        const char* what;
        int index;
        std::function<void(json&)> change;
        const char* field;
        const char* reason;
    };
    // The index picks the kind of level to spoil, 0 for a sprint and 1 for one with checkpoints.
    // Where two fields disagree, one of them is named: raising stars2Time to 20 is reported at
    // stars3Time, still 10. Node 394 exists, as the reversed level below starts there, but has no
    // road left behind a finish. The one-way case moves to canyon_run because harbour_sprint may
    // be ridden reversed.
    const std::vector<Case> cases{
        {"start node missing", 0, [](json& l) { l["startPoint"] = 5000; }, "levels[0].startPoint", "does not exist"},
        {"no road after the finish", 0, [](json& l) { l["endPoint"] = 394; }, "levels[0].endPoint", "to stop on"},
        {"end equals start", 0, [](json& l) { l["endPoint"] = 2; }, "levels[0].endPoint", "same node"},
        {"no checkpoint", 1, [](json& l) { l.erase("checkpoints"); }, "levels[1].checkpoints", "at least one checkpoint"},
        {"star above start", 1, [](json& l) { l["stars3Time"] = 31; }, "levels[1].stars3Time", "above the start time"},
        {"stars out of order", 1, [](json& l) { l["stars2Time"] = 20; }, "levels[1].stars3Time", "below stars2Time"},
        {"checkpoint behind start", 1, [](json& l) { l["checkpoints"] = {1}; }, "levels[1].checkpoints[0]", "between"},
        {"checkpoints unordered", 1, [](json& l) { l["checkpoints"] = {158, 80}; }, "levels[1].checkpoints[1]", "order"},
        {"unknown track", 0, [](json& l) { l["track"] = "moon"; }, "levels[0].track", "no track"},
        {"reversed on a one-way track", 0, [](json& l) { l["track"] = "canyon_run"; l["startPoint"] = 300; l["endPoint"] = 10; },
         "levels[0].endPoint", "not ridden reversed"},
        {"two opponents", 0, [](json& l) { l["opponents"].erase(2); }, "levels[0].opponents", "exactly 3"},
        {"unknown rider", 0, [](json& l) { l["opponents"][1]["rider"] = "Nobody"; }, "levels[0].opponents[1].rider", "no rider"},
        {"unknown row", 0, [](json& l) { l["opponents"][1]["difficulty"] = "God"; }, "levels[0].opponents[1].difficulty", "no difficulty"},
        {"rewards upside down", 0, [](json& l) { l["reward3"] = 500; }, "levels[0].reward3", "not be above"},
        {"sprint with checkpoints", 0, [](json& l) { l["checkpoints"] = {80}; }, "levels[0].checkpoints", "sprint"},
    };
    for (const Case& c : cases) {
        json doc = {{"levels", json::array()}};
        // Fills the table up to the level under test, so that its position gives both its kind and
        // its path. For index 1 a valid sprint comes first, then the spoiled level, and the error
        // must read levels[1].
        for (int i = 0; i <= c.index; ++i) doc["levels"].push_back(level(i));
        c.change(doc["levels"][static_cast<size_t>(c.index)]);
        auto loaded = LevelTable::parse(doc, "levels.json", tracks_, roster_);
        ASSERT_FALSE(loaded.ok()) << c.what;
        EXPECT_EQ(loaded.error().file, "levels.json") << c.what;
        EXPECT_EQ(loaded.error().field, c.field) << c.what;
        EXPECT_NE(loaded.error().reason.find(c.reason), std::string::npos) << c.what << ": " << loaded.error().reason;
    }
}

// Riding from 394 down to 18 makes the level reversed, so its checkpoints run downwards too, 315
// before 80. The track made for it keeps its nodes in rising order, start 18 and end 394, and
// finishNode alone tells that the race ends at 18. Checkpoints stay in the order they are ridden.
TEST_F(LevelTableTest, TheTrackOfAReversedLevelFinishesAtItsEndNode) {
    // The plain sprint fills position 0, since a level with checkpoints belongs at an odd one.
    json doc = {{"levels", json::array({level(0), level(1)})}};
    doc["levels"][1]["startPoint"] = 394;
    doc["levels"][1]["endPoint"] = 18;
    doc["levels"][1]["checkpoints"] = {315, 80};
    auto loaded = LevelTable::parse(doc, "levels.json", tracks_, roster_);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message();
    const TrackData t = LevelTable::trackFor(loaded.value().levels[1], tracks_.at("harbour_sprint"));
    EXPECT_EQ(t.startNode, 18);
    EXPECT_EQ(t.endNode, 394);
    EXPECT_EQ(t.finishNode, 18);
    EXPECT_EQ(t.checkpoints, (std::vector<int>{315, 80}));
}

} // namespace
