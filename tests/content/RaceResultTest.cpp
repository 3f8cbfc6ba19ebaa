// The same seed rides the same race: a headless practice ride, stepped as the app steps it,
// must give the recorded race time and finishing order. Work that makes the game faster
// must do less, not simulate something else; when a change of driving, tuning or track
// is meant to change the race, record the new result here in the same commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <string>
#include <vector>

#include "SceneRig.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // the headless app's frame
constexpr double kRaceCap = 300.0;      // s of game time

// The riders home, first to last.
std::vector<RiderStatus> ride(int track, int riders, unsigned seed) {
    GameContext context;
    context.autopilot = true;
    context.track = track;
    context.seed = seed;
    context.riders = riders;
    test::SceneRig rig(context);
    if (!rig.load("Practice") || !rig.status()) return {};
    while (!rig.status()->allFinished() && rig.engine.time().timeSinceLevelLoad() < kRaceCap) rig.engine.frame(kFrame);
    std::vector<RiderStatus> home = rig.status()->riders();
    std::erase_if(home, [](const RiderStatus& r) { return r.place == 0; });
    std::sort(home.begin(), home.end(), [](const RiderStatus& a, const RiderStatus& b) { return a.place < b.place; });
    return home;
}

TEST(RaceResult, TheSameSeedRidesTheSameRace) {
    struct Case {
        int track;
        int riders;
        unsigned seed;
        double playerTime;  // s, as --report writes it
        std::vector<std::string> order;
    };
    const std::vector<Case> cases{
        {0, 4, 1, 83.13333766907453, {"Yuki", "Player", "Dex", "Marla"}},
        {0, 16, 1, 110.51667243056,
         {"Yuki 2", "Dex", "Rafe 2", "Rafe", "Ines", "Dex 3", "Dex 2", "Yuki 3", "Marla", "Ines 2", "Bram 2", "Marla 2",
          "Yuki", "Bram", "Player", "Marla 3"}},
        {1, 4, 2, 78.58333743177354, {"Yuki", "Dex", "Player", "Marla"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("track " + std::to_string(c.track) + ", " + std::to_string(c.riders) + " riders, seed " +
                     std::to_string(c.seed));
        const std::vector<RiderStatus> home = ride(c.track, c.riders, c.seed);
        std::vector<std::string> order;
        std::string listed;
        double playerTime = 0.0;
        for (const RiderStatus& r : home) {
            order.push_back(r.name);
            listed += "\"" + r.name + "\", ";
            if (r.isPlayer) playerTime = r.raceTime.value_or(0.0);
        }
        EXPECT_NEAR(playerTime, c.playerTime, 1e-6) << std::setprecision(16) << playerTime;
        EXPECT_EQ(order, c.order) << listed;
    }
}

} // namespace
} // namespace skid
