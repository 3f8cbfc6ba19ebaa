#pragma once
// The invisible edge of the ridden world: thick static boxes standing along the outer edge
// of the verges on both sides, and across both ends of an open road, so no bike can leave the
// track for the land beyond or fall off its end. Where the road bends back on itself and one
// stretch's edge would stand on another stretch's road, that piece of edge is left out; where
// a box would reach into another stretch it is made thinner.
//
// Plain static colliders through the physics API, tagged "Boundary", on the default layer
// (the chase camera looks through them).
#include <vector>

#include "content/TerrainShape.h"

namespace skid {

class Engine;
class GameObject;

struct BoundaryStone {
    Vec3 centre{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 size{1.0f};  // m: (across, up, along) in its own frame
};

class WorldBoundary {
public:
    static constexpr float kStep = 4.0f;        // m of edge per box, at most
    static constexpr float kThickness = 6.0f;   // m: a bike at top speed moves 1.6 m per step
    static constexpr float kBelow = 8.0f;       // m a box reaches below the edge
    static constexpr float kAbove = 30.0f;      // m it reaches above

    // Where the boxes stand, from the shape's road (and its verge) alone.
    static std::vector<BoundaryStone> layout(const TerrainShape& shape);
    // The boxes as objects under `parent`.
    static std::vector<GameObject*> build(Engine& engine, GameObject& parent, const TerrainShape& shape);
    // True when a point lies within the ridden world: over the road or a verge of some
    // stretch, with `margin` metres to spare across.
    static bool inside(const TerrainShape& shape, const Vec3& p, float margin = 0.0f);
};

} // namespace skid
