#pragma once
// A careless player for long rides: on every call a new steer, throttle, handbrake and
// boost drawn from the seed; a bike farther than `range` from `home` (across the ground)
// steers back towards it instead, so the ride keeps to the ground that was built for it.
#include <random>
#include <vector>

#include "tests/support/BikeFixture.h"

namespace skid::test {

struct RandomRider {
    std::vector<float> throttles;  // drawn with equal chance
    float handbrakeChance = 0.1f;
    float boostChance = 0.2f;
    Vec3 home{0.0f};
    float range = 1000.0f;  // m

    void drive(BikeFixture& f, std::mt19937& rng) const {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        float steer = unit(rng) * 2.0f - 1.0f;
        const Vec3 away = f.position() - home;
        if (glm::length(Vec2(away.x, away.z)) > range) {
            const Vec3 back = f.parts.root->transform().inverseTransformDirection(-away);
            steer = back.x > 0.0f ? 1.0f : -1.0f;
        }
        f.steer(steer);
        const size_t pick = static_cast<size_t>(unit(rng) * (static_cast<float>(throttles.size()) - 0.001f));
        f.throttle(throttles[pick]);
        f.handbrake(unit(rng) < handbrakeChance);
        f.boost(unit(rng) < boostChance);
    }
};

} // namespace skid::test
