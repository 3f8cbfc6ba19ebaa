// The crash probe at the frame rates players ride at: a bike flat out into a wall throws its
// rider however rarely the frames come, and a flat-out ride down the road and through a
// checkpoint never does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/physics/Collider.h"
#include "tests/content/RiderRig.h"
#include "vehicle/BikeControl.h"

namespace skid {
namespace {

constexpr float kFrameRates[] = {20.0f, 30.0f, 60.0f, 144.0f};

struct FlatOut {
    explicit FlatOut(float laneX, float topSpeed = 220.0f) : rig(Vec3(laneX, 0.0f, -700.0f)) {
        control().bikeSetting.LimitForwardSpeed = topSpeed;
        rig.bike.throttle(1.0f);
        rig.bike.boost(true);
    }
    BikeControl& control() const { return rig.bike.bike(); }
    // Rides at `fps` until thrown, past `endZ` or stopped; returns the fastest speed on the way.
    float rideUntil(float fps, float endZ) {
        float fastest = 0.0f;
        for (int frame = 0; frame < static_cast<int>(30.0f * fps) && !control().crash; ++frame) {
            fastest = std::max(fastest, control().speed);
            if (rig.bike.position().z > endZ || (fastest > 50.0f && control().speed < 1.0f)) break;
            rig.bike.engine.frame(1.0f / fps);
        }
        return fastest;
    }
    test::RiderRig rig;
};

TEST(CrashProbeFrameRate, AWallHitFlatOutThrowsTheRiderAtEveryFrameRate) {
    // At 120 a physics step carries the probe 0.9 m, inside its metre: only frames of two or
    // more steps hide the wall. At 220 a single step carries it 1.6 m.
    for (const float topSpeed : {120.0f, 220.0f})
        for (const float fps : kFrameRates) {
            SCOPED_TRACE(std::to_string(static_cast<int>(fps)) + " fps, top speed " +
                         std::to_string(static_cast<int>(topSpeed)));
            FlatOut ride(test::kWallX, topSpeed);
            const float fastest = ride.rideUntil(fps, 30.0f);
            EXPECT_GT(fastest, topSpeed - 5.0f) << "at full speed when it met the wall";
            EXPECT_TRUE(ride.control().crash) << "rode into the wall unthrown";
            EXPECT_TRUE(ride.control().crashedOnce);
            EXPECT_EQ(ride.rig.riderRoot().parent(), nullptr) << "still on the bike";
        }
}

TEST(CrashProbeFrameRate, AFlatOutRideDownTheRoadAndThroughACheckpointIsNeverThrown) {
    for (const float fps : kFrameRates) {
        SCOPED_TRACE(std::to_string(static_cast<int>(fps)) + " fps");
        FlatOut ride(0.0f);
        GameObject& checkpoint = ride.rig.bike.engine.createObject("Checkpoint");
        checkpoint.transform().setPosition(Vec3(0.0f, 2.0f, 100.0f));
        checkpoint.addComponent<BoxCollider>(Vec3(12.0f, 4.0f, 1.0f)).isTrigger = true;
        ride.rig.bike.engine.flushLifecycle();
        const float fastest = ride.rideUntil(fps, 300.0f);
        EXPECT_GT(fastest, 150.0f);
        EXPECT_GT(ride.rig.bike.position().z, 300.0f) << "on down the road";
        EXPECT_FALSE(ride.control().crashedOnce);
    }
}

} // namespace
} // namespace skid
