#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "content/GameCatalogue.h"

using namespace skid;

TEST(CommandLine, AcceptsTheFlagsAndRejectsBadOnes) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    const std::vector<Case> cases{
        {{}, true},
        {{"--headless", "--autopilot", "--level", "3", "--frames", "100", "--seed", "7"}, true},
        {{"--track", "2", "--reversed"}, true},
        {{"--data-dir", "d", "--report", "r.json", "--screenshot", "s.png", "--bike", "1"}, true},
        {{"--test-ride"}, true},
        {{"--list"}, true},
        {{"--level"}, false},
        {{"--level", "x"}, false},
        {{"--level", "-1"}, false},
        {{"--frames", "0"}, false},
        {{"--frames", "12abc"}, false},
        {{"--reversed"}, false},
        {{"--report"}, false},
        {{"--assets"}, false},
        {{"--fly"}, false},
    };
    for (const Case& c : cases) {
        const LoadResult<CommandLine> r = parseCommandLine(c.args);
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(r.ok(), c.ok) << joined << " -> " << (r.ok() ? "" : r.error().message());
        if (!c.ok && !r.ok()) {
            EXPECT_FALSE(r.error().field.empty()) << joined << "the flag is named";
        }
    }
    const LoadResult<CommandLine> full =
        parseCommandLine({"--level", "3", "--seed", "7", "--data-dir", "d", "--assets", "a"});
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.value().level, 3);
    EXPECT_EQ(full.value().seed, 7u);
    EXPECT_EQ(full.value().dataDir, "d");
    EXPECT_EQ(full.value().assetsDir, "a");
}

// The numbers are checked against what the data has, at both ends of each range.
TEST(CommandLine, ChoicesMustExistInTheData) {
    GameCatalogue catalogue;
    catalogue.tracks = {{"a.json", "Alpha", false}, {"b.json", "Bravo", true}};
    catalogue.bikes = {{"s.json", "sport"}};
    catalogue.levels.levels.resize(10);
    struct Case {
        std::vector<std::string> args;
        const char* field;   // "" when accepted
        const char* reason;  // part of the reason
    };
    const std::vector<Case> cases{
        {{"--track", "1", "--reversed", "--bike", "0", "--level", "9"}, "", ""},
        {{"--track", "2"}, "--track", "there is no track 2; the tracks are 0 ... 1"},
        {{"--bike", "1"}, "--bike", "there is no bike 1; the bikes are only 0"},
        {{"--level", "10"}, "--level", "there is no level 10; the levels are 0 ... 9"},
        {{"--track", "0", "--reversed"}, "--reversed", "Alpha (track 0) has no reversed race; tracks that have one: 1 (Bravo)"},
    };
    for (const Case& c : cases) {
        const LoadResult<CommandLine> parsed = parseCommandLine(c.args);
        ASSERT_TRUE(parsed.ok());
        const std::optional<DataError> bad = checkChoices(parsed.value(), catalogue);
        EXPECT_EQ(bad ? bad->field : "", c.field) << c.args[0];
        if (bad) {
            EXPECT_NE(bad->reason.find(c.reason), std::string::npos) << bad->reason;
        }
    }
}
