#pragma once
// Where the nearest road is, seen from above: for a point of the land, the closest point of
// the track's centre line (over the ground plane), how far across it lies and on which side.
// The terrain asks this for every vertex, the boundary for every wall stone and the props for
// every tree, so the centre line's segments are kept in buckets of kBucket metres and a query
// searches outwards ring by ring until nothing nearer can be left.
#include <cstdint>
#include <vector>

#include "content/CentreLine.h"

namespace skid {

struct RoadPoint {
    bool found = false;
    CentreSample at;       // the centre line at the nearest point (position, width, banking ...)
    float distance = 0.0f;  // m over the ground plane from that point
    float lateral = 0.0f;   // m across the road: + right of it, - left
    bool pastEnd = false;   // beyond the first or last point of an open road
};

class RoadProximity {
public:
    static constexpr float kBucket = 32.0f;  // m

    explicit RoadProximity(const CentreLine& line);

    // The nearest point within `within` metres; found is false when there is none.
    RoadPoint nearest(const Vec3& p, float within) const;
    const CentreLine& line() const { return line_; }

private:
    int bucketX(float x) const;
    int bucketZ(float z) const;
    // One segment of the centre line over the ground plane, from sample k to k + 1.
    struct Segment {
        Vec2 a{0.0f};
        Vec2 ab{0.0f};
        float length2 = 0.0f;
        uint32_t k = 0;
    };
    // Squared ground distance from p to the segment and where along it (0 ... 1) that is.
    static float segmentDistance2(const Vec3& p, const Segment& seg, float& t);

    const CentreLine& line_;
    Vec2 origin_{0.0f};
    int columns_ = 0, rows_ = 0;
    // Bucket c (row-major) holds segments_[first_[c]] up to first_[c + 1].
    std::vector<uint32_t> first_;
    std::vector<Segment> segments_;
    // Per bucket, the box (x, z min, then x, z max) round all of its segments, which may reach
    // past the bucket's own square.
    std::vector<Vec4> reach_;
};

} // namespace skid
