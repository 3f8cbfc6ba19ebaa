#pragma once
// The height of the land at every point round a track. Under the road and its verges the land
// lies kHidden below them, so it never shows through; past the verge's outer edge it goes on
// at that depth below the edge, lies flat for a while, then rises (or falls) as the world's
// side says, with hills rolling over it. Far from the road the edge heights of the road's nearest stretch
// give way to a smoothed average of all of them, so two stretches at different heights do not
// meet in a step.
//
// Everything that stands on the land (terrain meshes, props, the boundary) asks here, so
// nothing floats above it or sinks into it.
#include <mutex>
#include <vector>

#include "content/RoadProximity.h"
#include "content/TrackData.h"
#include "content/TrackWorld.h"
#include "content/ValueNoise.h"

namespace skid {

struct TerrainSample {
    float height = 0.0f;  // m
    // m past the outer edge of the verge (where the ridden world ends); negative under the
    // road and the verges.
    float beyond = 0.0f;
    float lateral = 0.0f;  // m right (+) or left (-) of the nearest road
    float edgeHeight = 0.0f;  // m, the verge's outer edge next to this point
};

class TerrainShape {
public:
    static constexpr float kHidden = 0.3f;  // m the land lies below the road, the verges and their edge

    // Keeps references to `line` and `world`: both must outlive this shape.
    TerrainShape(const TrackData& track, const CentreLine& line, const TrackWorld& world);

    // Safe to ask from several threads at once.
    TerrainSample sample(float x, float z) const;
    float height(float x, float z) const { return sample(x, z).height; }
    // Half the road's width plus the verge: how far from the centre line the ridden world
    // reaches, m (across the banked surface).
    float edgeOffset(const CentreSample& s) const { return 0.5f * s.width + verge_.width; }
    // The height of the verge's outer edge on one side of `s` (side -1 left, +1 right), m.
    float edgeHeight(const CentreSample& s, float side) const;
    // The ground's lowest verge edge: what "level" of the world's water is measured from.
    float lowestEdge() const { return lowestEdge_; }

    const RoadProximity& roads() const { return roads_; }
    const TrackWorld& world() const { return world_; }
    // The land's extent: the track's bounds grown by the world's reach, (x, z) min and max.
    Vec2 boundsMin() const { return lo_; }
    Vec2 boundsMax() const { return hi_; }

private:
    // Height of the road or verge surface `lateral` m across (horizontally) from `s`.
    float surfaceHeight(const CentreSample& s, float lateral) const;
    float rise(const WorldSide& side, float beyond) const;
    float averagedEdge(float x, float z) const;
    // Only land far from the road needs the average: it is worked out when first asked for,
    // once, however many threads ask at the same time.
    void buildAverage() const;

    TrackVerge verge_;
    const TrackWorld& world_;
    RoadProximity roads_;
    ValueNoise noise_;
    float lowestEdge_ = 0.0f;
    Vec2 lo_{0.0f}, hi_{0.0f};
    // Edge heights averaged over a coarse lattice (kLattice m) across the whole land.
    mutable std::once_flag averaged_;
    mutable std::vector<float> average_;
    mutable int columns_ = 0, rows_ = 0;
};

} // namespace skid
