// Every level of the table ridden to its end by the autopilot, one process each, one saved
// record for all ten in order: the report and the record agree on what each race paid and
// stored. Whole races: labelled slow (left out of the sanitizer run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using skid::test::runGame;

struct Record {
    int money = 0, stars = 0, unlockedNext = 0;
    float bestTime = 0.0f;
};

Record readRecord(const fs::path& folder, int level) {
    skid::Log log;
    log.setEcho(false);
    auto opened = skid::PrefsStore::openInFolder(folder, log);
    const skid::PrefsStore& p = *opened.store;
    const std::string n = std::to_string(level), next = std::to_string(level + 1);
    return {p.readInt("PL_Money"), p.readInt("LV" + n + "_Stars"), p.readInt("LV" + next + "_UL"),
            p.readFloat("LV" + n + "_BT")};
}

TEST(RaceTable, EveryLevelRiddenToItsEndAgreesWithTheSavedRecord) {
    const skid::test::TempFolder dir;
    const fs::path data = dir.path() / "record";
    int money = 0;
    for (int level = 0; level < 10; ++level) {
        const Record before = readRecord(data, level);
        const fs::path report = dir.path() / ("level" + std::to_string(level) + ".json");
        ASSERT_EQ(runGame("--headless --autopilot --level " + std::to_string(level) + " --data-dir " + data.string() +
                      " --report " + report.string()),
                  0);
        std::ifstream in(report);
        const nlohmann::json j = nlohmann::json::parse(in);
        const Record after = readRecord(data, level);
        const std::string what = "level " + std::to_string(level);
        EXPECT_EQ(j.at("level"), level) << what;
        EXPECT_EQ(j.at("kind"), level % 2 ? "checkpoint" : "sprint") << what;
        ASSERT_NE(j.at("result"), "unfinished") << what << ": the race must end";
        const bool won = j.at("result") == "won";
        money += j.at("coinsEarned").get<int>();
        EXPECT_EQ(after.money, money) << what;
        EXPECT_EQ(after.stars, std::max(before.stars, j.at("stars").get<int>())) << what;
        EXPECT_EQ(after.unlockedNext, won && level < 9 ? 1 : before.unlockedNext) << what;
        if (won) {
            EXPECT_NEAR(after.bestTime, j.at("raceTime").get<double>(), 1e-3) << what;
        } else {
            EXPECT_EQ(after.bestTime, before.bestTime) << what << ": a lost race records no time";
        }
        EXPECT_GE(after.bestTime, 0.0f) << what;
        for (const nlohmann::json& r : j.at("riders")) {
            if (r.at("isPlayer").get<bool>()) {
                EXPECT_TRUE(r.at("finished").get<bool>() || !won) << what;
            }
        }
    }
    EXPECT_EQ(readRecord(data, 9).unlockedNext, 0) << "no level after the last one";
}

} // namespace
