#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestAssets.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeDescription.h"
#include "vehicle/BikeFactory.h"

using namespace skid;

namespace {

constexpr int kColumns = 6;           // across the road, 2 m each
constexpr int kRows = 400;            // along the road, 5 m each: 2 km, 4,800 triangles
constexpr float kCellWidth = 2.0f;
constexpr float kCellLength = 5.0f;
constexpr float kBikeRestHeight = 0.958f;  // the sport bike's origin above the ground at rest

// A gently rolling road along +Z, like a track section.
float roadHeight(float z) { return 1.5f * std::sin(z * 0.01f); }

void buildRoad(Engine& engine) {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i <= kColumns; ++i) {
        for (int j = 0; j <= kRows; ++j) {
            const float z = static_cast<float>(j) * kCellLength;
            vertices.emplace_back((static_cast<float>(i) - kColumns / 2.0f) * kCellWidth, roadHeight(z), z);
        }
    }
    const auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * (kRows + 1) + j); };
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            indices.insert(indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    }
    GameObject& road = engine.createObject("Road");
    road.setTag("street");
    road.addComponent<MeshCollider>(std::move(vertices), std::move(indices));
}

Vec3 gridSlot(int i) {
    const float x = (i % 2 == 0 ? -2.5f : 2.5f);
    const float z = 20.0f + 8.0f * static_cast<float>(i / 2);
    return Vec3(x, roadHeight(z) + kBikeRestHeight, z);
}

// Computer riders at full throttle, each with a slight weave so the wheels see side slip.
struct Race {
    Engine engine;
    std::vector<BikeParts> bikes;

    explicit Race(const BikeDescription& description) {
        engine.addSystem<PhysicsWorld>();
        buildRoad(engine);
        for (int i = 0; i < 4; ++i) {
            BikeParts parts = BikeFactory::build(engine, description, gridSlot(i), Quat(1, 0, 0, 0),
                                                 "Bike" + std::to_string(i));
            parts.control->isAIControlled = true;
            bikes.push_back(parts);
        }
        engine.flushLifecycle();
        engine.run(50, 0.02f);  // settle on the road
    }

    // Holds each bike near its lane with a slow weave, as a computer rider would.
    void drive(int64_t step) {
        for (size_t i = 0; i < bikes.size(); ++i) {
            BikeControl& c = *bikes[i].control;
            const Transform& t = bikes[i].root->transform();
            const float lane = gridSlot(static_cast<int>(i)).x + std::sin(static_cast<float>(step) * 0.01f + static_cast<float>(i));
            c.accel = 1.0f;
            c.steer = clamp(0.3f * (lane - t.position().x) - 3.0f * t.forward().x, -1.0f, 1.0f);
        }
    }

    // Back to the grid before the end of the road.
    void regrid() {
        for (size_t i = 0; i < bikes.size(); ++i) {
            bikes[i].root->transform().setPositionAndRotation(gridSlot(static_cast<int>(i)), Quat(1, 0, 0, 0));
            bikes[i].body->setVelocity(Vec3(0.0f));
            bikes[i].body->setAngularVelocity(Vec3(0.0f));
        }
    }
};

} // namespace

// One fixed step (one 0.02 s frame: the bikes' fixed-step work, the physics step with the
// wheel colliders, and the bikes' per-frame work) of 4 bikes on a 4,800-triangle road.
static void BM_BikeFixedStep4(benchmark::State& state) {
    const LoadResult<BikeDescription> description = loadBikeDescription(test::assetPath("data/bikes/sport.json"));
    if (!description.ok()) {
        state.SkipWithError(description.error().message().c_str());
        return;
    }
    Race race(description.value());
    int64_t step = 0;
    float speedSum = 0.0f, widest = 0.0f;
    int64_t samples = 0;
    for (auto _ : state) {
        race.drive(step);
        race.engine.frame(0.02f);
        if (++step % 1000 == 0) {
            state.PauseTiming();
            for (const BikeParts& b : race.bikes) {
                speedSum += b.control->speed;
                widest = std::max(widest, std::fabs(b.root->transform().position().x));
                ++samples;
            }
            race.regrid();
            state.ResumeTiming();
        }
    }
    // Shows the bikes really rode (and stayed on the 12 m road) while being timed.
    if (samples > 0) state.counters["speedBeforeRegrid"] = speedSum / static_cast<float>(samples);
    state.counters["widestX"] = widest;
}
BENCHMARK(BM_BikeFixedStep4)->Unit(benchmark::kMicrosecond);
