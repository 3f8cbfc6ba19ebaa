#include "content/RoadProximity.h"

#include <algorithm>
#include <cmath>

namespace skid {

RoadProximity::RoadProximity(const CentreLine& line) : line_(line) {
    const auto& s = line.samples();
    if (s.size() < 2) return;
    Vec2 lo(1e30f), hi(-1e30f);
    for (const CentreSample& c : s) {
        lo = glm::min(lo, Vec2(c.position.x, c.position.z));
        hi = glm::max(hi, Vec2(c.position.x, c.position.z));
    }
    origin_ = lo;
    columns_ = static_cast<int>((hi.x - lo.x) / kBucket) + 1;
    rows_ = static_cast<int>((hi.y - lo.y) / kBucket) + 1;
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    // Two passes over the segments, counting then filling, so that each bucket's segments lie
    // side by side in one array with what the distance needs of them.
    const auto eachCell = [&](uint32_t k, auto&& f) {
        const Vec3& a = s[k].position;
        const Vec3& b = s[k + 1].position;
        for (int bz = bucketZ(std::min(a.z, b.z)); bz <= bucketZ(std::max(a.z, b.z)); ++bz)
            for (int bx = bucketX(std::min(a.x, b.x)); bx <= bucketX(std::max(a.x, b.x)); ++bx)
                f(static_cast<size_t>(bz * columns_ + bx));
    };
    first_.assign(cells + 1, 0);
    for (uint32_t k = 0; k + 1 < s.size(); ++k) eachCell(k, [&](size_t cell) { ++first_[cell + 1]; });
    for (size_t c = 0; c < cells; ++c) first_[c + 1] += first_[c];
    segments_.resize(first_[cells]);
    reach_.assign(cells, Vec4(1e30f, 1e30f, -1e30f, -1e30f));
    std::vector<uint32_t> filled(first_.begin(), first_.end() - 1);
    for (uint32_t k = 0; k + 1 < s.size(); ++k) {
        const Vec3& a = s[k].position;
        const Vec3& b = s[k + 1].position;
        Segment seg;
        seg.a = Vec2(a.x, a.z);
        seg.ab = Vec2(b.x - a.x, b.z - a.z);
        seg.length2 = glm::dot(seg.ab, seg.ab);
        seg.k = k;
        eachCell(k, [&](size_t cell) {
            segments_[filled[cell]++] = seg;
            Vec4& box = reach_[cell];
            box = Vec4(std::min({box.x, a.x, b.x}), std::min({box.y, a.z, b.z}), std::max({box.z, a.x, b.x}),
                       std::max({box.w, a.z, b.z}));
        });
    }
}

int RoadProximity::bucketX(float x) const {
    return static_cast<int>(std::floor((x - origin_.x) / kBucket));
}

int RoadProximity::bucketZ(float z) const {
    return static_cast<int>(std::floor((z - origin_.y) / kBucket));
}

float RoadProximity::segmentDistance2(const Vec3& p, const Segment& seg, float& t) {
    const Vec2 ap(p.x - seg.a.x, p.z - seg.a.y);
    t = seg.length2 > 1e-12f ? glm::dot(ap, seg.ab) / seg.length2 : 0.0f;
    const Vec2 d = ap - seg.ab * std::clamp(t, 0.0f, 1.0f);
    return glm::dot(d, d);
}

RoadPoint RoadProximity::nearest(const Vec3& p, float within) const {
    RoadPoint out;
    if (first_.empty()) return out;
    const int cx = bucketX(p.x), cz = bucketZ(p.z);
    const int rings = static_cast<int>(within / kBucket) + 1;
    float best = within * within;
    uint32_t bestK = 0;
    float bestT = 0.0f;
    bool any = false;
    const auto visit = [&](int bx, int bz) {
        const auto cell = static_cast<size_t>(bz * columns_ + bx);
        // No segment of a bucket whose segments all lie further than the best so far can be
        // nearer: the bucket is passed over. The margin covers the rounding of the segment
        // distance, so that what is passed over could not have won by a hair either.
        const Vec4& box = reach_[cell];
        const float dx = std::max({box.x - p.x, p.x - box.z, 0.0f});
        const float dz = std::max({box.y - p.z, p.z - box.w, 0.0f});
        if ((dx * dx + dz * dz) * (1.0f - 1e-4f) >= best) return;
        for (uint32_t i = first_[cell]; i < first_[cell + 1]; ++i) {
            float t = 0.0f;
            const float d2 = segmentDistance2(p, segments_[i], t);
            if (d2 < best) {
                best = d2;
                bestK = segments_[i].k;
                bestT = t;
                any = true;
            }
        }
    };
    // Land far off the road asks from well outside the buckets: the rings that miss them all
    // hold nothing, and once a ring takes them all in no later one holds anything either.
    const int outsideX = std::max({0, -cx, cx - (columns_ - 1)});
    const int outsideZ = std::max({0, -cz, cz - (rows_ - 1)});
    const int enclosing = std::max({cx, columns_ - 1 - cx, cz, rows_ - 1 - cz});
    for (int r = std::max(outsideX, outsideZ); r <= std::min(rings, enclosing); ++r) {
        // The ring's cells in rows from the bottom, each row left to right: ties between
        // equally near segments go to the first one met, as they always have.
        const int bx0 = std::max(cx - r, 0), bx1 = std::min(cx + r, columns_ - 1);
        for (int bz = std::max(cz - r, 0); bz <= std::min(cz + r, rows_ - 1); ++bz) {
            if (bz == cz - r || bz == cz + r) {
                for (int bx = bx0; bx <= bx1; ++bx) visit(bx, bz);
                continue;
            }
            if (cx - r >= 0) visit(cx - r, bz);
            if (r > 0 && cx + r < columns_) visit(cx + r, bz);
        }
        // Everything in the next ring lies at least r buckets away.
        const float reach = static_cast<float>(r) * kBucket;
        if (any && best <= reach * reach) break;
    }
    if (!any) return out;
    const auto& s = line_.samples();
    const CentreSample& a = s[bestK];
    const CentreSample& b = s[bestK + 1];
    const float t = clamp01(bestT);
    out.found = true;
    out.at = line_.at(a.distance + (b.distance - a.distance) * t);
    out.distance = std::sqrt(best);
    out.lateral = glm::dot(p - out.at.position, out.at.right);
    out.pastEnd = !line_.closed() && ((bestK == 0 && bestT < 0.0f) || (bestK + 2 == s.size() && bestT > 1.0f));
    return out;
}

} // namespace skid
