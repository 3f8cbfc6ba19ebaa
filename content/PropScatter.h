#pragma once
// Where a world's props stand: each rule of the world file walks the road and drops its kind
// at random (seeded, so every run looks the same) into its band beyond the edge, on the land
// as the terrain shapes it. A prop that would land on another stretch of road, nearer the
// edge than its band allows, or in water is left out.
#include <vector>

#include "content/PropShapes.h"
#include "content/TerrainShape.h"

namespace skid {

struct ScatteredProp {
    PropPlacement place;
    float along = 0.0f;   // m along the road of its nearest point
    float beyond = 0.0f;  // m past the verge's outer edge
    float side = 1.0f;    // -1 left of the road, +1 right
};

class PropScatter {
public:
    // A prop is left out where the ground under its footprint falls by more than this many
    // times the footprint's radius.
    static constexpr float kSteepest = 1.2f;

    // `waterLevel`: props standing below it are left out (pass a very low value for none).
    static std::vector<ScatteredProp> scatter(const TerrainShape& shape, float waterLevel);
    // The ground under a prop: the lowest point of its footprint, so none of it floats.
    static float groundUnder(const TerrainShape& shape, const PropPlacement& p);
};

} // namespace skid
