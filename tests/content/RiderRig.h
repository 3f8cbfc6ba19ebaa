#pragma once
// The test bike of tests/support with the game's rider on it, built from the shipped rider
// kit the way the scenes build it: skeleton, skin, ragdoll, ride state machine, IK points,
// crash probe and BikeAnimation. One frame is one fixed step (0.02 s).
#include <stdexcept>

#include "content/RiderBuilder.h"
#include "content/RiderKit.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/BikeFixture.h"
#include "tests/support/TestAssets.h"
#include "vehicle/BikeAnimation.h"

namespace skid::test {

inline RiderKit shippedRiderKit() {
    auto kit = RiderKit::load(test::assetPath("data"));
    if (!kit.ok()) throw std::runtime_error(kit.error().message());
    return kit.value();
}

struct RiderRig {
    explicit RiderRig(Vec3 start = Vec3(0.0f, 0.0f, -4800.0f), float yawDeg = 0.0f) : bike(start, yawDeg) {
        bike.engine.log().setEcho(false);
        bike.engine.log().startCapture();
        const BikeDescription d = sportBike();
        rider = RiderBuilder::build(bike.engine, *bike.parts.root, kit, *d.rider, RiderBuilder::Look{}, nullptr);
        bike.engine.flushLifecycle();
        bike.step();
    }
    BikeAnimation& animation() const { return *rider.animation; }
    Animator& animator() const { return *rider.animator; }
    Transform& bone(const char* name) const { return *riderRoot().findDeep(name); }
    Transform& riderRoot() const { return *rider.bones[0]; }
    // Every rigid body of the rider, thrown or not.
    std::vector<Rigidbody*> bodies() const { return riderRoot().gameObject().getComponentsInChildren<Rigidbody>(); }

    RiderKit kit = shippedRiderKit();
    BikeFixture bike;
    RiderParts rider;
};

} // namespace skid::test
