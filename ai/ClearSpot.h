#pragma once
// Where a rider put back on the path stands. Riders thrown at the same place are put back at
// the same node, often within a few frames of each other; standing on one spot, the second
// bike would be put inside the first and the two would burst apart. The spot is the node
// itself while no other bike stands near it, else the first clear one beside it or a row
// behind, all on the road.
#include "platform/core/Math.h"

namespace skid {

class Engine;
class GameObject;

struct ClearSpot {
    static constexpr float kSide = 2.5f;   // m across the path from the node: well inside a 12 m road
    static constexpr float kRow = 5.0f;    // m back along the path: more than a bike's length
    static constexpr float kClear = 2.0f;  // m from any other bike's centre, across the ground

    // `at` the node's place (lifted as the caller stands bikes), `heading` the riding
    // direction there; `rider` is left out of the bikes looked at. `at` when every spot
    // tried is taken, or without a heading.
    static Vec3 near(const Engine& engine, const GameObject& rider, const Vec3& at, const Vec3& heading);
};

} // namespace skid
