#pragma once
// Turns a track's centre line into meshes: road strips of one surface each (banked, as wide
// as the points say), the verges beyond both edges, the walls, and the ramps laid on the
// road. Road, verge and wall pieces are cut every kPieceLength metres: the bounds of a piece
// that ran half the track would overlap everything, so every wheel ray and chassis box
// would be tested against it, and it could never be left undrawn.
#include <vector>

#include "content/CentreLine.h"
#include "content/TrackData.h"
#include "content/TrackMesh.h"

namespace skid {

class TrackGeometry {
public:
    static constexpr float kPieceLength = 60.0f;  // m

    explicit TrackGeometry(const TrackData& track);

    const CentreLine& centreLine() const { return line_; }
    std::vector<TrackMesh> roadRuns() const;
    // Empty when the track has no verge.
    std::vector<TrackMesh> verges() const;
    std::vector<TrackMesh> walls() const;
    std::vector<TrackMesh> ramps() const;
    // Everything above, in that order.
    std::vector<TrackMesh> all() const;

    // Road surface point at `distance` along and `offset` metres right of the centre.
    Vec3 surfacePoint(float distance, float offset) const;
    // How far the ramps raise the ground there (0 off every ramp), m.
    float rampLift(float distance, float offset) const;

private:
    void addStrip(TrackMesh& mesh, size_t first, size_t last, float inner, float outer, float innerDrop,
                  float outerDrop) const;
    TrackMesh wallMesh(float side, size_t first, size_t last, float height) const;
    // Cross-sections per piece: a piece spans at most this many intervals.
    size_t pieceIntervals() const;
    TrackMesh rampMesh(const TrackRamp& ramp) const;
    float edgeOffset(const CentreSample& s) const;  // half road width

    TrackData track_;  // a copy: geometry is often made from a track that is gone soon after
    CentreLine line_;
};

} // namespace skid
