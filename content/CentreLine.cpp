/*
 * Turns a track's control points into evenly spaced samples and answers queries between them. The
 * constructor expands the curve into a dense polyline with running distances, walks it once to
 * place the samples, then derives directions from neighbouring samples. Lookups blend the two
 * samples around a distance and rely on the list being sorted by it. The road surface vectors are
 * computed from a sample on request.
 */
#include "content/CentreLine.h"

#include <algorithm>
#include <cmath>

namespace skid {

namespace {

// Fine enough that the polyline's length is within a fraction of a percent of the curve's.
constexpr int kSubsteps = 24;

Vec3 toWorld(const TrackPoint& p) { return Vec3(p.position.x, p.height, p.position.y); }

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents there,
// (p2 - p0) / 2 and (p3 - p1) / 2.
Vec3 catmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

struct DensePoint {
    Vec3 position;
    float width;
    float banking;
    int point;
    bool bridge;
    float distance;
};

std::vector<DensePoint> densify(const TrackData& track) {
    const auto& pts = track.points;
    const int n = static_cast<int>(pts.size());
    const int segments = track.closed ? n : n - 1;
    auto pointAt = [&](int i) -> Vec3 {
        // The second modulo brings negative indices into range: with n = 4, -1 becomes 3 and 4
        // becomes 0.
        if (track.closed) return toWorld(pts[static_cast<size_t>((i % n + n) % n)]);
        // Mirror the ends so the curve leaves the first point towards the second.
        if (i < 0) return 2.0f * toWorld(pts[0]) - toWorld(pts[1]);
        if (i >= n) return 2.0f * toWorld(pts[static_cast<size_t>(n - 1)]) - toWorld(pts[static_cast<size_t>(n - 2)]);
        return toWorld(pts[static_cast<size_t>(i)]);
    };
    std::vector<DensePoint> dense;
    dense.reserve(static_cast<size_t>(segments * kSubsteps + 1));
    for (int s = 0; s < segments; ++s) {
        const TrackPoint& a = pts[static_cast<size_t>(s)];
        const TrackPoint& b = pts[static_cast<size_t>((s + 1) % n)];
        for (int k = 0; k < kSubsteps; ++k) {
            const float t = static_cast<float>(k) / kSubsteps;
            dense.push_back({catmullRom(pointAt(s - 1), pointAt(s), pointAt(s + 1), pointAt(s + 2), t),
                             a.width + (b.width - a.width) * t, a.banking + (b.banking - a.banking) * t, s, a.bridge,
                             0.0f});
        }
    }
    // Each segment stops at t = 23/24, so the end point is added here. On a loop it repeats the
    // first point, which makes the length include the closing stretch.
    const TrackPoint& last = track.closed ? pts.front() : pts.back();
    dense.push_back({toWorld(last), last.width, last.banking, segments - 1, false, 0.0f});
    for (size_t i = 1; i < dense.size(); ++i)
        dense[i].distance = dense[i - 1].distance + glm::length(dense[i].position - dense[i - 1].position);
    return dense;
}

// With Y up, a forward of +Z gives +X. A vertical forward has no horizontal right, so +X stands
// in.
Vec3 horizontalRight(const Vec3& forward) {
    Vec3 r = glm::cross(Vec3(0, 1, 0), forward);
    r.y = 0.0f;
    const float len = glm::length(r);
    return len > 1e-6f ? r / len : Vec3(1, 0, 0);
}

} // namespace

CentreLine::CentreLine(const TrackData& track, float spacing) : closed_(track.closed) {
    // Written as a negation so that a NaN spacing is refused too; the line then has no samples and
    // length 0.
    if (track.points.size() < 2 || !(spacing > 0.0f)) return;
    const auto dense = densify(track);
    length_ = dense.back().distance;
    // A length of 10.5 at spacing 4 gives count 3 and samples at 0, 4, 8 and 10.5.
    const int count = std::max(1, static_cast<int>(std::ceil(length_ / spacing)));
    // Distances never decrease, so j only moves forward; it stops at the second-last dense point
    // to keep j + 1 valid.
    size_t j = 0;
    for (int i = 0; i <= count; ++i) {
        const float d = std::min(length_, static_cast<float>(i) * spacing);
        while (j + 2 < dense.size() && dense[j + 1].distance < d) ++j;
        const DensePoint& a = dense[j];
        const DensePoint& b = dense[j + 1];
        const float span = b.distance - a.distance;
        const float t = span > 1e-6f ? clamp01((d - a.distance) / span) : 0.0f;
        CentreSample s;
        s.position = glm::mix(a.position, b.position, t);
        s.distance = d;
        s.width = a.width + (b.width - a.width) * t;
        s.banking = a.banking + (b.banking - a.banking) * t;
        s.point = a.point;
        s.bridge = a.bridge;
        samples_.push_back(s);
    }
    // Tangents from neighbours (central differences), wrapping on a loop.
    const size_t m = samples_.size();
    for (size_t i = 0; i < m; ++i) {
        // On a loop the first and last samples coincide, so each skips its twin: with m = 5 both
        // use samples 3 and 1 and get the same tangent.
        size_t prev = i == 0 ? (closed_ ? m - 2 : 0) : i - 1;
        size_t next = i + 1 == m ? (closed_ ? 1 : m - 1) : i + 1;
        Vec3 f = samples_[next].position - samples_[prev].position;
        const float len = glm::length(f);
        samples_[i].forward = len > 1e-6f ? f / len : Vec3(0, 0, 1);
        samples_[i].right = horizontalRight(samples_[i].forward);
    }
}

CentreSample CentreLine::at(float distance) const {
    if (samples_.empty()) return {};
    // Floor wraps negative distances as well: -5 on a 100 m loop becomes 95.
    if (closed_ && length_ > 0.0f) distance = distance - length_ * std::floor(distance / length_);
    distance = clamp(distance, 0.0f, length_);
    auto it = std::lower_bound(samples_.begin(), samples_.end(), distance,
                               [](const CentreSample& s, float d) { return s.distance < d; });
    if (it == samples_.begin()) return samples_.front();
    if (it == samples_.end()) return samples_.back();
    const CentreSample& b = *it;
    const CentreSample& a = *(it - 1);
    const float span = b.distance - a.distance;
    const float t = span > 1e-6f ? (distance - a.distance) / span : 0.0f;
    // Starting from the earlier sample keeps its point and bridge, which are not interpolated.
    CentreSample s = a;
    s.position = glm::mix(a.position, b.position, t);
    s.distance = distance;
    s.width = a.width + (b.width - a.width) * t;
    s.banking = a.banking + (b.banking - a.banking) * t;
    Vec3 f = glm::mix(a.forward, b.forward, t);
    s.forward = glm::length(f) > 1e-6f ? glm::normalize(f) : a.forward;
    s.right = horizontalRight(s.forward);
    return s;
}

Vec3 CentreLine::acrossRoad(const CentreSample& s) {
    // Banking is in degrees, and a positive angle raises the right-hand side of the road.
    const float b = s.banking * kDegToRad;
    return s.right * std::cos(b) + Vec3(0, 1, 0) * std::sin(b);
}

// On a banked slope the two vectors are not perpendicular, so their cross product is shorter than
// one and needs normalising.
Vec3 CentreLine::roadUp(const CentreSample& s) { return glm::normalize(glm::cross(s.forward, acrossRoad(s))); }

} // namespace skid
