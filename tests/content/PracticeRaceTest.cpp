// Whole practice races with the autopilot on every shipped track, forward and, where the
// track serves it, reversed: the player and three computer riders start at the start node
// and every one of them must reach the end node, then stop on the road: nobody home is
// thrown (on an open road the end barrier stands past the end node). The per-skill figures
// are printed so a change in the riders' driving shows in the log; more seeds run in the
// benchmarks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "content/GameCatalogue.h"
#include "vehicle/BikeControl.h"
#include "SceneRig.h"
#include "tests/support/TestAssets.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 30.0f;  // a phone at 30 frames a second; physics keeps its 50 Hz
constexpr double kRaceCap = 420.0;  // s of game time: the longest track takes about half of that
constexpr double kRunOut = 8.0;     // s ridden on once all are home: time to stop from top speed

struct RiderResult {
    std::string name;
    bool isPlayer = false;
    double time = 0.0;  // s from the start to the end node, 0 = never arrived
    int resets = 0;
    bool thrownWhenHome = false;  // thrown off after reaching the end node
};

// Whether the rider's bike lies crashed now.
bool lyingThrown(const Engine& engine, const std::string& rider) {
    const GameObject* bike = engine.find(rider);
    const BikeControl* control = bike ? bike->getComponent<BikeControl>() : nullptr;
    return control && control->crash;
}

std::vector<RiderResult> race(int track, bool reversed, unsigned seed) {
    GameContext context;
    context.autopilot = true;
    context.track = track;
    context.reversed = reversed;
    context.seed = seed;
    test::SceneRig rig(context);
    std::vector<RiderResult> out;
    if (!rig.load("Practice") || !rig.status()) return out;
    rig.engine.run(1, kFrame);
    for (const RiderStatus& r : rig.status()->riders()) out.push_back({r.name, r.isPlayer, 0.0, 0});
    // A throw lies RestTime (5 s) on the bike, so a look every half second sees each one. One
    // who arrives lying thrown counts only if he is thrown again.
    std::vector<bool> lyingAtHome(out.size(), false);
    double allHomeAt = kRaceCap;
    while (rig.engine.time().timeSinceLevelLoad() < std::min(kRaceCap, allHomeAt + kRunOut)) {
        rig.engine.run(15, kFrame);
        const auto now = rig.status()->riders();
        for (size_t i = 0; i < now.size(); ++i) {
            if (!now[i].finished) continue;
            const bool lying = lyingThrown(rig.engine, now[i].name);
            if (out[i].time == 0.0) {
                out[i].time = rig.engine.time().timeSinceLevelLoad();
                lyingAtHome[i] = lying;
            } else if (lying && !lyingAtHome[i]) {
                out[i].thrownWhenHome = true;
            } else if (!lying) {
                lyingAtHome[i] = false;
            }
        }
        if (allHomeAt == kRaceCap && rig.status()->allFinished()) allHomeAt = rig.engine.time().timeSinceLevelLoad();
    }
    const auto last = rig.status()->riders();
    for (size_t i = 0; i < last.size(); ++i) out[i].resets = last[i].resets;
    return out;
}

struct Leg {
    int track;
    std::string name;
    bool reversed;
};

std::vector<Leg> legs() {
    const auto catalogue = GameCatalogue::load(test::assetsDir(), nullptr);
    std::vector<Leg> out;
    if (!catalogue.ok()) return out;
    const auto& tracks = catalogue.value().tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        out.push_back({static_cast<int>(i), tracks[i].name, false});
        if (tracks[i].reversible) out.push_back({static_cast<int>(i), tracks[i].name, true});
    }
    return out;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

TEST(PracticeRace, EveryRiderReachesTheEndOnEveryTrack) {
    // Each ride gets its own seed (grid order and nudges); the benchmark runs more of them.
    unsigned nextSeed = 1;
    // Skill of each rider by name: the player drives with the middle row.
    const std::map<std::string, int> skill{{"Player", 2}, {"Marla", 1}, {"Dex", 2}, {"Yuki", 3}};
    const std::vector<Leg> all = legs();
    ASSERT_GE(all.size(), 4u) << "three race tracks, the test loop and at least one reversed ride";
    for (const Leg& leg : all) {
        std::map<int, std::vector<double>> times;
        std::map<int, int> resets, stuck, rides;
        for (unsigned seed : {nextSeed++}) {
            const std::vector<RiderResult> riders = race(leg.track, leg.reversed, seed);
            ASSERT_EQ(riders.size(), 4u) << leg.name;
            for (const RiderResult& r : riders) {
                const int k = skill.count(r.name) ? skill.at(r.name) : 0;
                EXPECT_GT(r.time, 0.0) << r.name << " never reached the end of " << leg.name
                                       << (leg.reversed ? " reversed" : "") << ", seed " << seed;
                EXPECT_FALSE(r.thrownWhenHome) << r.name << " was thrown after reaching the end of " << leg.name
                                               << (leg.reversed ? " reversed" : "") << ", seed " << seed;
                if (r.time > 0.0) times[k].push_back(r.time);
                else ++stuck[k];
                resets[k] += r.resets;
                ++rides[k];
            }
        }
        for (const auto& [k, t] : times)
            std::printf("[ figures  ] %s%s skill %d: median %.1f s, resets per rider and race %.1f, stuck %d\n",
                        leg.name.c_str(), leg.reversed ? " reversed" : "", k, median(t),
                        static_cast<double>(resets[k]) / rides[k], stuck[k]);
    }
}

} // namespace
} // namespace skid
