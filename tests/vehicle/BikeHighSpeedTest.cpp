// The bike at race speeds on a triangulated road: a steering blip must die away by itself,
// and a lane-keeping rider must stay on a 12 m road at the top speed. Both caught a driven
// rear tyre that counted itself saturated and lost a third of its side grip: above speed
// ~170 the bike then oversteered, and any blip grew into a spin off the road.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/BikeFixture.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeFactory.h"

namespace skid {
namespace {

// A road like a race track's: 12 m wide, 2 km long along +Z, cells 2 m across and 5 m
// along (the wheels cross an edge or a diagonal every few steps), gently rolling.
class MeshRoadRide {
public:
    static constexpr float kHalfWidth = 6.0f;

    explicit MeshRoadRide(float startX) {
        engine.addSystem<PhysicsWorld>();
        buildRoad();
        const float z = 20.0f;
        parts = BikeFactory::build(engine, test::sportBike(), Vec3(startX, height(z) + test::kBikeRestHeight, z));
        bike().isAIControlled = true;
        engine.flushLifecycle();
        engine.run(50, test::kStep);  // settle on the suspension
    }

    BikeControl& bike() const { return *parts.control; }
    Vec3 position() const { return parts.root->transform().position(); }
    float yawRate() const { return parts.body->angularVelocity().y; }  // rad/s
    void step() { engine.frame(test::kStep); }

    // Full throttle, no steering, until the speed is reached; false if it never is.
    bool rideUpTo(float speed) {
        bike().accel = 1.0f;
        bike().steer = 0.0f;
        for (int i = 0; i < 3000 && bike().speed < speed; ++i) step();
        return bike().speed >= speed;
    }

private:
    static float height(float z) { return 1.5f * std::sin(z * 0.01f); }

    void buildRoad() {
        constexpr int kColumns = 6, kRows = 400;
        constexpr float kCellWidth = 2.0f, kCellLength = 5.0f;
        std::vector<Vec3> vertices;
        std::vector<std::uint32_t> indices;
        for (int i = 0; i <= kColumns; ++i)
            for (int j = 0; j <= kRows; ++j) {
                const float z = static_cast<float>(j) * kCellLength;
                vertices.emplace_back((static_cast<float>(i) - kColumns / 2.0f) * kCellWidth, height(z), z);
            }
        const auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * (kRows + 1) + j); };
        for (int i = 0; i < kColumns; ++i)
            for (int j = 0; j < kRows; ++j) {
                indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
                indices.insert(indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
            }
        GameObject& road = engine.createObject("Road");
        road.setTag("street");
        road.addComponent<MeshCollider>(std::move(vertices), std::move(indices));
    }

    Engine engine;
    BikeParts parts;
};

// Open loop: a two-step steering blip at full throttle, then hands off. A stable bike
// turns a little and rides straight on; an oversteering one turns ever faster.
TEST(BikeHighSpeed, SteeringBlipDiesAwayWithHandsOff) {
    struct Case {
        float speed;
        float blip;  // steer input for two steps
    };
    const std::vector<Case> cases = {{160.0f, 0.1f}, {190.0f, 0.1f}, {215.0f, 0.1f}, {215.0f, -0.2f}, {215.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", blip " + std::to_string(c.blip));
        MeshRoadRide ride(1.0f);  // mid-cell: the wheels ride over the diagonals
        ASSERT_TRUE(ride.rideUpTo(c.speed));
        const float x0 = ride.position().x;
        float peak = 0.0f;
        for (int i = 0; i < 100; ++i) {  // 2 s
            ride.bike().steer = i < 2 ? c.blip : 0.0f;
            ride.step();
            peak = std::max(peak, std::fabs(ride.yawRate()));
        }
        if (c.blip == 0.0f) {
            // Straight and symmetric: the road's edges and the limiter give it no yaw at all.
            EXPECT_LT(peak, 1e-4f);
            EXPECT_NEAR(ride.position().x, x0, 0.01f);
        } else {
            EXPECT_GT(peak, 0.02f);  // the blip did turn the bike
            EXPECT_LT(std::fabs(ride.yawRate()), 0.05f * peak) << "peak " << peak;
        }
        EXPECT_LT(std::fabs(ride.position().x), MeshRoadRide::kHalfWidth);
    }
}

// Closed loop, as the benchmark's riders: hold a lane with a slow weave while the throttle
// stays open from the start to the top speed and on along the road.
TEST(BikeHighSpeed, LaneKeepingRiderStaysOnTheRoadAtTopSpeed) {
    MeshRoadRide ride(2.5f);
    float widest = 0.0f, top = 0.0f;
    for (int i = 0; i < 1250; ++i) {  // 25 s, about 1.7 km
        const float lane = 2.5f + std::sin(static_cast<float>(i) * 0.01f);
        const Vec3 p = ride.position();
        ride.bike().accel = 1.0f;
        ride.bike().steer = clamp(0.3f * (lane - p.x) - 3.0f * ride.bike().transform().forward().x, -1.0f, 1.0f);
        ride.step();
        widest = std::max(widest, std::fabs(ride.position().x));
        top = std::max(top, ride.bike().speed);
    }
    EXPECT_GT(top, 215.0f);
    EXPECT_LT(widest, 4.5f);  // the lane is 1.5 ... 3.5
}

} // namespace
} // namespace skid
