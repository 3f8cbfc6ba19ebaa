// One fixed physics step of a race-sized scene: a triangle-mesh road and four bike-like
// bodies on two wheel colliders each, riding.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {

using namespace skid;

constexpr float kStep = 0.02f;
constexpr int kRoadCellsAcross = 8;   // 1 m cells, 8 m wide
constexpr int kRoadCellsAlong = 500;  // 500 m long: 8000 triangles

// The scene both benchmarks ride on. The constructor leaves it ready to step, with the bikes
// placed and already rolling.
struct RoadScene {
    // Must stay declared before world: members are initialized in declaration order, and world
    // refers to a system added to this engine.
    Engine engine;
    PhysicsWorld& world;
    // Filled in step by addBike, so bikes[i] and rearWheels[i] belong to the same bike; drive()
    // relies on that.
    std::vector<Rigidbody*> bikes;
    std::vector<WheelCollider*> rearWheels;

    RoadScene() : world(engine.addSystem<PhysicsWorld>()) {
        engine.log().setEcho(false);
        buildRoad();
        // Lanes at x = -3, -1, 1 and 3, inside the road's -4 to 4.
        for (int i = 0; i < 4; ++i) addBike(-3.0f + 2.0f * static_cast<float>(i));
        engine.flushLifecycle();
        restart();
    }

    void buildRoad() {
        std::vector<Vec3> v;
        std::vector<std::uint32_t> idx;
        const int nx = kRoadCellsAcross, nz = kRoadCellsAlong;
        for (int z = 0; z <= nz; ++z)
            for (int x = 0; x <= nx; ++x) {
                // A gentle wave along the road so the suspension works.
                const float fz = static_cast<float>(z);
                // The road starts 10 m behind the bikes and ends at z = 490.
                v.emplace_back(-4.0f + static_cast<float>(x), 0.15f * std::sin(0.2f * fz), fz - 10.0f);
            }
        for (int z = 0; z < nz; ++z)
            for (int x = 0; x < nx; ++x) {
                // A row holds nx + 1 = 9 vertices, so the cell x = 2, z = 1 has a = 11, b = 12, c
                // = 20, d = 21.
                const auto a = static_cast<std::uint32_t>(z * (nx + 1) + x);
                const std::uint32_t b = a + 1, c = a + static_cast<std::uint32_t>(nx + 1), d = c + 1;
                // Both triangles wind the same way, with their right-hand normals pointing up.
                idx.insert(idx.end(), {a, c, b, b, c, d});
            }
        GameObject& road = engine.createObject("Road");
        road.setTag("street");
        road.addComponent<MeshCollider>(std::move(v), std::move(idx));
    }

    void addBike(float x) {
        GameObject& o = engine.createObject("Bike");
        o.transform().setPosition(Vec3(x, 0.8f, 0));
        o.addComponent<BoxCollider>(Vec3(0.5f, 0.5f, 1.6f), Vec3(0, 0.1f, 0));
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.mass = 200.0f;
        rb.angularDrag = 10.0f;
        // Holds the rotation about z, the riding direction, as two wheels in line give no support
        // sideways.
        rb.setFreezeRotation(false, false, true);
        rb.setCenterOfMass(Vec3(0, -0.6f, 0));
        bikes.push_back(&rb);
        for (float z : {0.7f, -0.7f}) {
            GameObject& w = engine.createObject("WheelCollider", &o.transform());
            w.transform().setLocalPosition(Vec3(0, -0.3f, z));
            WheelCollider& c = w.addComponent<WheelCollider>();
            c.suspensionDistance = 0.2f;
            c.radius = 0.3f;
            c.mass = 1000.0f;
            c.setSuspensionSpring(JointSpring{35000.0f, 4000.0f, 0.5f});
            // The bikes ride towards +z, so the wheel at -0.7 is the rear one, the only one
            // driven.
            if (z < 0.0f) rearWheels.push_back(&c);
        }
    }

    // Puts each bike back in its starting lane at 12 m/s; used for the first start and for every
    // later one.
    void restart() {
        for (size_t i = 0; i < bikes.size(); ++i) {
            bikes[i]->transform().setPositionAndRotation(Vec3(-3.0f + 2.0f * static_cast<float>(i), 0.8f, 0),
                                                          Quat(1, 0, 0, 0));
            bikes[i]->setVelocity(Vec3(0, 0, 12));
            bikes[i]->setAngularVelocity(Vec3(0));
        }
        // Matches the spin to the riding speed: 12 / 0.3 = 40, so the tyre starts out rolling, not
        // skidding. The 0.3 has to follow the radius set in addBike.
        for (WheelCollider* w : rearWheels) w->setAngularVelocity(12.0f / 0.3f);
    }

    // A simple speed governor: full torque below 15 m/s and none from there on, so the bikes hover
    // around that speed.
    void drive() {
        for (size_t i = 0; i < bikes.size(); ++i)
            rearWheels[i]->motorTorque = glm::length(bikes[i]->velocity()) < 15.0f ? 1500.0f : 0.0f;
    }
};

void BM_PhysicsStep4Bodies(benchmark::State& state) {
    RoadScene scene;
    // One simulated second for the bikes to drop onto their suspension before timing starts.
    for (int i = 0; i < 50; ++i) scene.world.step(kStep);
    int sinceRestart = 0;
    for (auto _ : state) {
        scene.drive();
        scene.world.step(kStep);
        // 1000 steps are 20 simulated seconds, about 300 m at 15 m/s, well short of the road's
        // end.
        if (++sinceRestart == 1000) {
            // Bring the bikes back before they ride off the end of the road.
            state.PauseTiming();
            scene.restart();
            sinceRestart = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(scene.bikes.front()->position());
}
BENCHMARK(BM_PhysicsStep4Bodies)->Unit(benchmark::kMicrosecond);

// One chase-camera style ray: 6 m from above the road down onto its mesh.
void BM_PhysicsRaycastRoad(benchmark::State& state) {
    RoadScene scene;
    scene.world.step(kStep);
    float z = 0.0f;
    RaycastHit hit;
    for (auto _ : state) {
        // Moves the ray on each time so that it meets different triangles, and wraps just past
        // 400, where there is still road below.
        z = z > 400.0f ? 0.0f : z + 0.37f;
        benchmark::DoNotOptimize(scene.world.raycast(Vec3(1.3f, 3.0f, z), Vec3(0, -1, 0), 6.0f, kAllLayers, hit));
    }
}
BENCHMARK(BM_PhysicsRaycastRoad)->Unit(benchmark::kNanosecond);

} // namespace
