#include <gtest/gtest.h>

#include "app/CommandLine.h"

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
        {{"--level"}, false},
        {{"--level", "x"}, false},
        {{"--level", "-1"}, false},
        {{"--level", "9"}, true},
        {{"--level", "10"}, false},  // past the last level
        {{"--frames", "0"}, false},
        {{"--frames", "12abc"}, false},
        {{"--reversed"}, false},
        {{"--report"}, false},
        {{"--assets"}, false},
        {{"--fly"}, false},
    };
    for (const Case& c : cases) {
        const ParseResult r = parseCommandLine(c.args);
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(r.options.has_value(), c.ok) << joined << " -> " << r.error;
        if (!c.ok) {
            EXPECT_FALSE(r.error.empty()) << joined;
        }
    }
    const ParseResult full = parseCommandLine({"--level", "3", "--seed", "7", "--data-dir", "d", "--assets", "a"});
    ASSERT_TRUE(full.options);
    EXPECT_EQ(full.options->level, 3);
    EXPECT_EQ(full.options->seed, 7u);
    EXPECT_EQ(full.options->dataDir, "d");
    EXPECT_EQ(full.options->assetsDir, "a");
}
