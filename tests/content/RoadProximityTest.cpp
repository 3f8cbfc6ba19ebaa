// The nearest road point from the buckets against every segment of the centre line, from
// points on the road to points far off the land where most rings of buckets lie outside
// the track: the bucket search must never miss the nearest stretch nor find one too far.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "content/CentreLine.h"
#include "content/RoadProximity.h"
#include "content/TrackLoader.h"
#include "ShippedTracks.h"

namespace skid {
namespace {

// The ground distance to the nearest segment, every segment tried.
float nearestByHand(const CentreLine& line, const Vec3& p) {
    const auto& s = line.samples();
    float best = std::numeric_limits<float>::max();
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const Vec2 a(s[k].position.x, s[k].position.z), b(s[k + 1].position.x, s[k + 1].position.z);
        const Vec2 ab = b - a, ap = Vec2(p.x, p.z) - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-12f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(ap - ab * t));
    }
    return best;
}

TEST(RoadProximity, FindsTheNearestSegmentNearAndFarFromTheRoad) {
    for (const std::string& file : test::shippedTrackFiles()) {
        const auto track = TrackLoader::loadFile(file);
        ASSERT_TRUE(track.ok()) << file;
        const CentreLine line(track.value(), track.value().sampleSpacing);
        const RoadProximity roads(line);
        Vec2 lo(1e30f), hi(-1e30f);
        for (const CentreSample& c : line.samples()) {
            lo = glm::min(lo, Vec2(c.position.x, c.position.z));
            hi = glm::max(hi, Vec2(c.position.x, c.position.z));
        }
        // A lattice reaching 900 m past the track's bounds, off the grid of buckets on every side.
        for (const float within : {50.0f, 400.0f, 1200.0f}) {
            for (float z = lo.y - 900.0f; z <= hi.y + 900.0f; z += 37.0f)
                for (float x = lo.x - 900.0f; x <= hi.x + 900.0f; x += 41.0f) {
                    const Vec3 p(x, 0.0f, z);
                    const float expected = nearestByHand(line, p);
                    const RoadPoint got = roads.nearest(p, within);
                    ASSERT_EQ(got.found, expected < within) << file << " at " << x << ", " << z << " within " << within;
                    if (got.found) {
                        ASSERT_NEAR(got.distance, expected, 1e-3f) << file << " at " << x << ", " << z;
                    }
                }
        }
    }
}

} // namespace
} // namespace skid
