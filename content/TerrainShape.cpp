#include "content/TerrainShape.h"

#include <algorithm>
#include <cmath>

namespace skid {

namespace {

constexpr float kLattice = 64.0f;        // m between points of the averaged edge heights
constexpr float kAverageRadius = 220.0f;  // m, the spread of that average
constexpr float kAverageFrom = 150.0f;    // m past the edge where the average starts to take over
constexpr float kAverageTo = 420.0f;      // ... and where it has
constexpr float kHillRamp = 60.0f;        // m past the rise's foot over which hills grow in

float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

TerrainShape::TerrainShape(const TrackData& track, const CentreLine& line, const TrackWorld& world)
    : verge_(track.verge), world_(world), roads_(line), noise_(0x5eed) {
    Vec2 lo(1e30f), hi(-1e30f);
    lowestEdge_ = 1e30f;
    for (const CentreSample& s : line.samples()) {
        lo = glm::min(lo, Vec2(s.position.x, s.position.z));
        hi = glm::max(hi, Vec2(s.position.x, s.position.z));
        lowestEdge_ = std::min({lowestEdge_, edgeHeight(s, -1.0f), edgeHeight(s, 1.0f)});
    }
    if (line.samples().empty()) {
        lo = hi = Vec2(0.0f);
        lowestEdge_ = 0.0f;
    }
    lo_ = lo - Vec2(world.reach);
    hi_ = hi + Vec2(world.reach);
}

float TerrainShape::edgeHeight(const CentreSample& s, float side) const {
    const float bank = s.banking * kDegToRad;
    const float drop = verge_.width > 0.0f ? verge_.drop : 0.0f;
    return s.position.y + side * edgeOffset(s) * std::sin(bank) - drop;
}

float TerrainShape::surfaceHeight(const CentreSample& s, float lateral) const {
    const float bank = s.banking * kDegToRad;
    float y = s.position.y + lateral * std::tan(bank);
    if (verge_.width > 0.0f) {
        const float across = std::fabs(lateral) / std::cos(bank) - 0.5f * s.width;
        y -= verge_.drop * clamp01(across / verge_.width);
    }
    return y;
}

float TerrainShape::rise(const WorldSide& side, float beyond) const {
    const float r = beyond - side.riseFrom;
    if (r <= 0.0f || side.rise == 0.0f) return 0.0f;
    // A cliff packs the same rise into the middle of its width.
    const float steep = 1.0f + 5.0f * side.cliff;
    const float u = clamp01((clamp01(r / side.riseWidth) - 0.5f) * steep + 0.5f);
    float h = side.rise * u * u * (3.0f - 2.0f * u);
    if (side.terraces > 0.0f && h > 0.0f) {
        // Ledges: each band climbs only over its last quarter.
        const float q = h / side.terraces;
        h = side.terraces * (std::floor(q) + smoothstep(0.7f, 1.0f, q - std::floor(q)));
    }
    return h;
}

void TerrainShape::buildAverage() const {
    columns_ = static_cast<int>((hi_.x - lo_.x) / kLattice) + 2;
    rows_ = static_cast<int>((hi_.y - lo_.y) / kLattice) + 2;
    std::vector<Vec3> edges;  // (x, z, edge height) every few samples
    const auto& s = roads_.line().samples();
    for (size_t i = 0; i < s.size(); i += 4)
        edges.emplace_back(s[i].position.x, s[i].position.z, 0.5f * (edgeHeight(s[i], -1.0f) + edgeHeight(s[i], 1.0f)));
    average_.assign(static_cast<size_t>(columns_ * rows_), lowestEdge_);
    const float spread = 1.0f / (2.0f * kAverageRadius * kAverageRadius);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            const Vec2 at = lo_ + Vec2(static_cast<float>(c), static_cast<float>(r)) * kLattice;
            float sum = 0.0f, weight = 1e-6f;
            for (const Vec3& e : edges) {
                const float dx = e.x - at.x, dz = e.y - at.y;
                const float w = std::exp(-(dx * dx + dz * dz) * spread) + 1e-6f;
                sum += w * e.z;
                weight += w;
            }
            average_[static_cast<size_t>(r * columns_ + c)] = sum / weight;
        }
}

float TerrainShape::averagedEdge(float x, float z) const {
    std::call_once(averaged_, [this] { buildAverage(); });
    const float fx = clamp((x - lo_.x) / kLattice, 0.0f, static_cast<float>(columns_ - 1) - 1e-3f);
    const float fz = clamp((z - lo_.y) / kLattice, 0.0f, static_cast<float>(rows_ - 1) - 1e-3f);
    const int c = static_cast<int>(fx), r = static_cast<int>(fz);
    const float tx = fx - static_cast<float>(c), tz = fz - static_cast<float>(r);
    auto at = [&](int cc, int rr) { return average_[static_cast<size_t>(std::min(rr, rows_ - 1) * columns_ + std::min(cc, columns_ - 1))]; };
    const float top = at(c, r) + (at(c + 1, r) - at(c, r)) * tx;
    const float bottom = at(c, r + 1) + (at(c + 1, r + 1) - at(c, r + 1)) * tx;
    return top + (bottom - top) * tz;
}

TerrainSample TerrainShape::sample(float x, float z) const {
    TerrainSample out;
    const RoadPoint near = roads_.nearest(Vec3(x, 0.0f, z), world_.reach + 400.0f);
    if (!near.found) {
        out.height = averagedEdge(x, z);
        out.edgeHeight = out.height;
        out.beyond = world_.reach;
        return out;
    }
    const CentreSample& s = near.at;
    const float side = near.lateral < 0.0f ? -1.0f : 1.0f;
    const float reachAcross = edgeOffset(s) * std::cos(s.banking * kDegToRad);
    const float across = std::fabs(near.lateral) - reachAcross;
    if (near.pastEnd) {
        // Past an open road's end the ridden world stops at a line across the end.
        const float along = std::sqrt(std::max(0.0f, near.distance * near.distance - near.lateral * near.lateral));
        out.beyond = across <= 0.0f ? along : std::hypot(along, across);
    } else {
        out.beyond = across;
    }
    out.lateral = near.lateral;
    out.edgeHeight = edgeHeight(s, side);
    if (out.beyond < 0.0f) {
        out.height = surfaceHeight(s, near.lateral) - kHidden;
        return out;
    }
    const WorldSide& land = world_.side(near.lateral);
    const float far = smoothstep(kAverageFrom, kAverageTo, out.beyond);
    const float base = far > 0.0f ? out.edgeHeight + (averagedEdge(x, z) - out.edgeHeight) * far : out.edgeHeight;
    const float open = smoothstep(land.riseFrom, land.riseFrom + kHillRamp, out.beyond);
    const float hills = land.hills * (0.5f + 0.5f * noise_.fractal(x / land.hillSize, z / land.hillSize, 3));
    // Off the verge the land lies as far below its edge as it does under it: no step, so a
    // coarse grid follows it, and drawn on one it still passes under the edge.
    out.height = base - kHidden + rise(land, out.beyond) + hills * open;
    return out;
}

} // namespace skid
