/*
 * Tries up to nine places around a node, nearest row first, and returns the first with no other
 * bike too close, measured over the ground only.
 */
#include "ai/ClearSpot.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "vehicle/BikeControl.h"

namespace skid {

Vec3 ClearSpot::near(const Engine& engine, const GameObject& rider, const Vec3& at, const Vec3& heading) {
    Vec3 ahead(heading.x, 0.0f, heading.z);
    // Written as a negated comparison so that a NaN heading is also turned away before normalize.
    if (!(glm::length(ahead) > 1e-4f)) return at;
    ahead = glm::normalize(ahead);
    const Vec3 side(ahead.z, 0.0f, -ahead.x);
    std::vector<Vec3> others;
    for (const BikeControl* bike : engine.findAll<BikeControl>())
        if (&bike->gameObject() != &rider) others.push_back(bike->transform().position());
    const auto clear = [&](const Vec3& spot) {
        for (const Vec3& p : others) {
            const Vec3 apart(p.x - spot.x, 0.0f, p.z - spot.z);
            if (glm::length(apart) < kClear) return false;
        }
        return true;
    };
    // Each row tries the middle, then 2.5 m to either side; the rows lie 0, 5 and 10 m back.
    for (int row = 0; row < 3; ++row)
        for (const float across : {0.0f, kSide, -kSide}) {
            const Vec3 spot = at - ahead * (kRow * static_cast<float>(row)) + side * across;
            if (clear(spot)) return spot;
        }
    return at;
}

} // namespace skid
