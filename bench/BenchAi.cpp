// Loading and building a shipped track (file, validation, geometry, colliders and the node
// path), as the race scene does once per race.
//
// Whole races of one computer rider on each shipped track, headless with real physics: how
// fast the simulation runs (real time per race) and how the riders fare (simulated race time,
// resets, riders that never finish). Each iteration is one seed: the rider starts up to 3 m
// to either side of the start node and waits up to half a second before it goes.
//
// Whole practice rides as the game runs them: four riders (the autopilot player and three
// computer riders) from the starting grid, frames at 30 per second, every shipped leg (the
// test loop and the reversed rides included), a few seeds each: resets per rider and race,
// and riders that never reach the end. Riders on one road meet each other, which the single
// rider races above never show.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ai/AI_Movement.h"
#include "content/ComputerRiderBuilder.h"
#include "content/GameContext.h"
#include "content/RiderRoster.h"
#include "content/Scenes.h"
#include "content/SurfaceTable.h"
#include "content/TrackBuilder.h"
#include "content/TrackLoader.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/RideStatus.h"
#include "tests/support/TestAssets.h"
#include "vehicle/BikeDescription.h"

namespace skid {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kGiveUp = 300.0f;  // s of race time after which a rider counts as stuck
constexpr int kSeeds = 20;

struct RaceOutcome {
    bool finished = false;
    float raceTime = 0.0f;
    int resets = 0;
};

struct RideSetup {
    const char* track;
    bool reversed;
};

const std::vector<RideSetup>& setups() {
    static const std::vector<RideSetup> kSetups{
        {"harbour_sprint", false}, {"harbour_sprint", true}, {"canyon_run", false}, {"forest_loop", false}};
    return kSetups;
}

RaceOutcome ride(const TrackData& track, bool reversed, const RiderProfile& profile, const BikeDescription& bike,
                 unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> lateral(-3.0f, 3.0f), delay(0.0f, 0.5f);
    Engine engine;
    engine.log().setEcho(false);
    engine.log().startCapture();
    engine.addSystem<PhysicsWorld>();
    TrackBuildOptions options;
    options.reversed = reversed;
    const BuiltTrack built = TrackBuilder::build(engine, track, options);

    const ComputerRider made = ComputerRiderBuilder::build(engine, bike, profile, *built.path,
                                                           reversed ? track.endNode : track.startNode,
                                                           reversed ? track.startNode : track.endNode);
    AI_Movement& rider = *made.movement;
    engine.frame(kDt);  // first run: the rider stands at its start node
    made.root->transform().translate(made.root->transform().right() * lateral(random));
    const float wait = delay(random);
    for (float t = 0.0f; t < wait; t += kDt) engine.frame(kDt);

    rider.startRacing = true;
    const double start = engine.time().time;
    while (!rider.completedRace() && engine.time().time - start < kGiveUp) engine.frame(kDt);
    RaceOutcome out;
    out.finished = rider.completedRace();
    out.raceTime = static_cast<float>(engine.time().time - start);
    out.resets = engine.log().count("We resetted AI coz it was stuck at a point too long!");
    return out;
}

float median(std::vector<float> v) {
    if (v.empty()) return 0.0f;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

// Arguments: setup index, skill (1 ... 3).
void BM_AiRace(benchmark::State& state) {
    const RideSetup& setup = setups().at(static_cast<size_t>(state.range(0)));
    const int skill = static_cast<int>(state.range(1));
    const auto track = TrackLoader::loadFile(test::assetPath("data/tracks/") + setup.track + ".json");
    const auto roster = RiderRoster::loadFile(test::assetPath("data/ai/riders.json"));
    const auto bike = loadBikeDescription(test::assetPath("data/bikes/sport.json"));
    if (!track.ok() || !roster.ok() || !bike.ok()) {
        state.SkipWithError("data files did not load");
        return;
    }
    const auto& riders = roster.value().riders;
    const auto profile = std::find_if(riders.begin(), riders.end(), [&](const RiderProfile& p) { return p.skill == skill; });
    if (profile == riders.end()) {
        state.SkipWithError("no rider of that skill");
        return;
    }
    std::vector<float> times;
    int resets = 0, stuck = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        const RaceOutcome r = ride(track.value(), setup.reversed, *profile, bike.value(), seed++);
        if (r.finished) times.push_back(r.raceTime);
        else ++stuck;
        resets += r.resets;
    }
    const auto races = static_cast<double>(state.iterations());
    state.counters["medianRaceTime_s"] = median(times);
    state.counters["resetsPerRace"] = resets / races;
    state.counters["stuckRiders"] = stuck;
    state.SetLabel(std::string(setup.track) + (setup.reversed ? " reversed" : "") + ", skill " +
                   std::to_string(skill));
}

void raceArguments(benchmark::internal::Benchmark* b) {
    for (int s = 0; s < static_cast<int>(setups().size()); ++s)
        for (int skill = 1; skill <= 3; ++skill) b->Args({s, skill});
}

void BM_TrackLoadAndBuild(benchmark::State& state) {
    const std::string file = test::assetPath("data/tracks/") + setups().at(static_cast<size_t>(state.range(0))).track + ".json";
    size_t nodes = 0;
    for (auto _ : state) {
        const auto track = TrackLoader::loadFile(file);
        if (!track.ok()) {
            state.SkipWithError("track did not load");
            return;
        }
        Engine engine;
        auto& world = engine.addSystem<PhysicsWorld>();
        const BuiltTrack built = TrackBuilder::build(engine, track.value());
        engine.flushLifecycle();
        world.sync();
        nodes = built.nodes.size();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.SetLabel(setups().at(static_cast<size_t>(state.range(0))).track);
}
BENCHMARK(BM_TrackLoadAndBuild)->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_AiRace)->Apply(raceArguments)->Iterations(kSeeds)->Unit(benchmark::kSecond);

constexpr float kPracticeFrame = 1.0f / 30.0f;
constexpr double kPracticeCap = 420.0;  // s of game time
constexpr int kPracticeSeeds = 12;

struct PracticeLeg {
    int track;  // entry of data/tracks/index.json, as the command line names it
    bool reversed;
};

// canyon_run, forest_loop, harbour_sprint (both ways), test_loop.
const std::vector<PracticeLeg>& practiceLegs() {
    static const std::vector<PracticeLeg> kLegs{{0, false}, {1, false}, {2, false}, {2, true}, {3, false}};
    return kLegs;
}

struct PracticeOutcome {
    int riders = 0;
    int resets = 0;
    int unfinished = 0;
};

PracticeOutcome practiceRide(const PracticeLeg& leg, unsigned seed) {
    static const SurfaceTable surfaces =
        SurfaceTable::loadFile(test::assetPath("data/surfaces.json")).value();
    GameContext context;
    context.assetsDir = test::assetsDir();
    context.surfaces = &surfaces;
    context.autopilot = true;
    context.headless = true;
    context.track = leg.track;
    context.reversed = leg.reversed;
    context.seed = seed;
    Engine engine;
    engine.log().setEcho(false);
    engine.log().startCapture();
    engine.addSystem<PhysicsWorld>();
    registerScenes(engine, context);
    PracticeOutcome out;
    GameObject* holder = engine.loadScene("Practice") ? engine.find("RideStatus") : nullptr;
    const RideStatus* status = holder ? holder->getComponent<RideStatus>() : nullptr;
    if (!status) return out;
    while (!status->allFinished() && engine.time().timeSinceLevelLoad() < kPracticeCap) engine.run(15, kPracticeFrame);
    for (const RiderStatus& r : status->riders()) {
        ++out.riders;
        out.resets += r.resets;
        if (!r.finished) ++out.unfinished;
    }
    return out;
}

// Each iteration rides every leg once with the next seed.
void BM_AiPracticeRides(benchmark::State& state) {
    PracticeOutcome total;
    unsigned seed = 1;
    for (auto _ : state) {
        for (const PracticeLeg& leg : practiceLegs()) {
            const PracticeOutcome r = practiceRide(leg, seed);
            total.riders += r.riders;
            total.resets += r.resets;
            total.unfinished += r.unfinished;
        }
        ++seed;
    }
    if (total.riders == 0) {
        state.SkipWithError("the practice scene did not load");
        return;
    }
    state.counters["rides"] = static_cast<double>(practiceLegs().size()) * static_cast<double>(state.iterations());
    state.counters["resetsPerRiderRace"] = static_cast<double>(total.resets) / total.riders;
    state.counters["unfinishedRiders"] = total.unfinished;
}
BENCHMARK(BM_AiPracticeRides)->Iterations(kPracticeSeeds)->Unit(benchmark::kSecond);

} // namespace
} // namespace skid
