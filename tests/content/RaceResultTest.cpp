// The same seed rides the same race: a headless practice ride, stepped as the app steps it,
// must give the recorded race time and finishing order. Work that makes the game faster
// must do less, not simulate something else; when a change of driving, tuning or track
// is meant to change the race, record the new result here in the same commit.
#include <gtest/gtest.h>

#include <iomanip>
#include <string>
#include <vector>

#include "SceneRig.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // the headless app's frame
constexpr double kRaceCap = 300.0;      // s of game time

struct RaceResult {
    double playerTime = 0.0;
    std::vector<std::string> order;  // names in the order they reached the end node
};

RaceResult ride(int track, int riders, unsigned seed) {
    GameContext context;
    context.autopilot = true;
    context.track = track;
    context.seed = seed;
    context.riders = riders;
    test::SceneRig rig(context);
    RaceResult out;
    if (!rig.load("Practice") || !rig.status()) return out;
    std::vector<bool> home;
    while (!rig.status()->allFinished() && rig.engine.time().timeSinceLevelLoad() < kRaceCap) {
        rig.engine.frame(kFrame);
        const std::vector<RiderStatus> now = rig.status()->riders();
        home.resize(now.size(), false);
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i].finished && !home[i]) out.order.push_back(now[i].name);
            home[i] = now[i].finished;
        }
    }
    out.playerTime = rig.status()->playerRaceTime().value_or(0.0);
    return out;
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
        {0, 4, 1, 85.58333779685199, {"Yuki", "Player", "Dex", "Marla"}},
        {0, 16, 1, 86.06667115539312,
         {"Yuki 3", "Yuki 2", "Rafe 2", "Yuki", "Player", "Ines", "Ines 2", "Dex 2", "Dex", "Dex 3", "Rafe", "Marla 3",
          "Marla", "Bram", "Marla 2", "Bram 2"}},
        {1, 4, 2, 71.25000371597707, {"Yuki", "Dex", "Player", "Marla"}},
    };
    for (const Case& c : cases) {
        const RaceResult r = ride(c.track, c.riders, c.seed);
        std::string order;
        for (const std::string& name : r.order) order += "\"" + name + "\", ";
        EXPECT_NEAR(r.playerTime, c.playerTime, 1e-6) << std::setprecision(16) << r.playerTime << " s on" << "track " << c.track << ", " << c.riders << " riders, seed " << c.seed;
        EXPECT_EQ(r.order, c.order) << "track " << c.track << ", " << c.riders << " riders, seed " << c.seed << ": " << order;
    }
}

} // namespace
} // namespace skid
