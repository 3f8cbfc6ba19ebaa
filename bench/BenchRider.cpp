// The rider's costs: the per-frame work of four bikes with animated, IK-posed riders (their
// animation parameters, crash probes, state machines, blend trees and IK passes, timed by a
// stopwatch of processor time round the frame's per-frame phases so the physics step is not
// in it), and one physics step of a world with a ragdoll, while it is thrown and once it lies
// at rest.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <random>
#include <vector>

#include "content/RiderBuilder.h"
#include "content/RiderKit.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/BikeAnimation.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeDescription.h"
#include "tests/support/TestAssets.h"
#include "vehicle/BikeFactory.h"

namespace skid {
namespace {

// This thread's processor time, s: what the phases cost one core, however busy the machine
// is with other work (wall time on a shared machine counts the waits for a core too).
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Marks the start of the per-frame phases (created before the bikes, so its update runs first)
// and their end (created after them, so its late update runs last).
struct Stopwatch {
    double start = 0.0;
    double seconds = 0.0;
};
class LapStart : public Component {
public:
    Stopwatch* watch = nullptr;

protected:
    void update() override { watch->start = threadSeconds(); }
};
class LapStop : public Component {
public:
    Stopwatch* watch = nullptr;

protected:
    void lateUpdate() override { watch->seconds = threadSeconds() - watch->start; }
};

const std::string kData = test::assetPath("data");

// A flat mesh of 4 m cells, `half` m each way from the origin.
void buildGround(Engine& e, float half) {
    const int cells = static_cast<int>(2.0f * half / 4.0f);
    std::vector<Vec3> v;
    std::vector<std::uint32_t> idx;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) v.emplace_back(-half + 4.0f * static_cast<float>(i), 0.0f, -half + 4.0f * static_cast<float>(j));
    const auto id = [cells](int i, int j) { return static_cast<std::uint32_t>(i * (cells + 1) + j); };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) idx.insert(idx.end(), {id(i, j), id(i, j + 1), id(i + 1, j), id(i + 1, j), id(i, j + 1), id(i + 1, j + 1)});
    GameObject& g = e.createObject("Ground");
    g.setTag("street");
    g.addComponent<MeshCollider>(std::move(v), std::move(idx));
}

struct RiderWorld {
    Engine engine;
    RiderKit kit;
    BikeDescription bike;
    std::vector<BikeParts> bikes;
    std::vector<RiderParts> riders;
    Stopwatch watch;
    bool ok = false;

    explicit RiderWorld(int count) {
        engine.log().setEcho(false);
        engine.addSystem<PhysicsWorld>();
        auto k = RiderKit::load(kData);
        auto d = loadBikeDescription(kData + "/bikes/sport.json");
        if (!k.ok() || !d.ok()) return;
        kit = k.value();
        bike = d.value();
        buildGround(engine, 1200.0f);
        engine.createObject("LapStart").addComponent<LapStart>().watch = &watch;
        for (int i = 0; i < count; ++i) {
            const Vec3 at((i % 2 == 0 ? -2.5f : 2.5f), 0.96f, -1000.0f + 8.0f * static_cast<float>(i / 2));
            BikeParts parts = BikeFactory::build(engine, bike, at, Quat(1, 0, 0, 0), "Bike" + std::to_string(i));
            parts.control->isAIControlled = true;
            riders.push_back(RiderBuilder::build(engine, *parts.root, kit, *bike.rider, RiderBuilder::Look{i}, nullptr));
            bikes.push_back(parts);
        }
        engine.createObject("LapStop").addComponent<LapStop>().watch = &watch;
        engine.flushLifecycle();
        engine.run(60, 1.0f / 60.0f);
        ok = true;
    }

    // Full throttle with a slow weave, as a computer rider would.
    void drive(int64_t frame) {
        for (size_t i = 0; i < bikes.size(); ++i) {
            BikeControl& c = *bikes[i].control;
            c.accel = 1.0f;
            c.steer = 0.6f * std::sin(static_cast<float>(frame) * 0.02f + static_cast<float>(i));
        }
    }
    void regrid() {
        for (size_t i = 0; i < bikes.size(); ++i) {
            const Vec3 at((i % 2 == 0 ? -2.5f : 2.5f), 0.96f, -1000.0f + 8.0f * static_cast<float>(i / 2));
            bikes[i].root->transform().setPositionAndRotation(at, Quat(1, 0, 0, 0));
            bikes[i].body->setVelocity(Vec3(0.0f));
            bikes[i].body->setAngularVelocity(Vec3(0.0f));
        }
    }
};

} // namespace

// The per-frame work of four bikes carrying animated, IK-posed riders, one 60 Hz frame.
static void BM_AnimatedRiders4(benchmark::State& state) {
    RiderWorld world(4);
    if (!world.ok) {
        state.SkipWithError("the rider kit or the bike did not load");
        return;
    }
    int64_t frame = 0;
    for (auto _ : state) {
        world.drive(frame);
        world.engine.frame(1.0f / 60.0f);
        state.SetIterationTime(world.watch.seconds);
        if (++frame % 1800 == 0) world.regrid();
    }
    float speed = 0.0f;
    for (const BikeParts& b : world.bikes) speed += b.control->speed / 4.0f;
    state.counters["meanSpeed"] = speed;
}
BENCHMARK(BM_AnimatedRiders4)->UseManualTime()->Unit(benchmark::kMicrosecond);

namespace {

// One bike and its rider thrown off it by a wall, then left lying.
struct ThrownRider {
    RiderWorld world{1};
    PhysicsWorld* physics = nullptr;
    std::mt19937 rng{7};

    ThrownRider() {
        if (!world.ok) return;
        physics = world.engine.system<PhysicsWorld>();
        world.bikes[0].control->setEnabled(false);
        throwAgain();
    }
    BikeAnimation& animation() { return *world.riders[0].animation; }
    std::vector<Rigidbody*> bodies() {
        return animation().player->gameObject().getComponentsInChildren<Rigidbody>();
    }
    // Seated again, then thrown as a crash throws him, with a tumble of its own each time.
    void throwAgain() {
        BikeAnimation& a = animation();
        if (a.player->parent()) a.player->setParent(nullptr, true);
        a.player->setPosition(Vec3(0.0f, 1.2f, -1000.0f));
        a.DisableRagdoll(true);
        a.animator->setEnabled(false);
        std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
        const Vec3 v(3.0f * spread(rng), 2.0f, 12.0f + 3.0f * spread(rng));
        const Vec3 w(2.0f * spread(rng), 2.0f * spread(rng), 2.0f * spread(rng));
        for (Rigidbody* b : bodies()) {
            b->setVelocity(v);
            b->setAngularVelocity(w);
        }
    }
    bool atRest() {
        for (Rigidbody* b : bodies())
            if (!b->isSleeping()) return false;
        return true;
    }
};

} // namespace

// One physics step while the rider tumbles: the first second after each throw.
static void BM_RagdollStepThrown(benchmark::State& state) {
    ThrownRider r;
    if (!r.physics) {
        state.SkipWithError("the rider kit or the bike did not load");
        return;
    }
    int steps = 0;
    for (auto _ : state) {
        r.physics->step(0.02f);
        if (++steps % 50 == 0) {
            state.PauseTiming();
            r.throwAgain();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RagdollStepThrown)->Unit(benchmark::kMicrosecond);

// One physics step once the rider has come to rest and his bodies sleep.
static void BM_RagdollStepAtRest(benchmark::State& state) {
    ThrownRider r;
    if (!r.physics) {
        state.SkipWithError("the rider kit or the bike did not load");
        return;
    }
    for (int i = 0; i < 1500 && !r.atRest(); ++i) r.physics->step(0.02f);
    if (!r.atRest()) {
        state.SkipWithError("the ragdoll did not come to rest in 30 s");
        return;
    }
    for (auto _ : state) r.physics->step(0.02f);
    state.counters["asleep"] = r.atRest() ? 1.0 : 0.0;
}
BENCHMARK(BM_RagdollStepAtRest)->Unit(benchmark::kMicrosecond);

// The same world with nobody thrown, the yardstick of the two above.
static void BM_RagdollStepRiding(benchmark::State& state) {
    RiderWorld world(1);
    if (!world.ok) {
        state.SkipWithError("the rider kit or the bike did not load");
        return;
    }
    world.bikes[0].control->setEnabled(false);
    PhysicsWorld& physics = *world.engine.system<PhysicsWorld>();
    for (int i = 0; i < 200; ++i) physics.step(0.02f);
    for (auto _ : state) physics.step(0.02f);
}
BENCHMARK(BM_RagdollStepRiding)->Unit(benchmark::kMicrosecond);

} // namespace skid
