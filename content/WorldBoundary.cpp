#include "content/WorldBoundary.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/ParallelFor.h"
#include "platform/physics/BoxCollider.h"

namespace skid {

namespace {

constexpr float kThinnest = 0.5f;     // m, the thinnest a box is made where space is short
constexpr float kInsideBy = 1.0f;     // m inside another stretch's edge that makes a point "on it"
constexpr float kIntoVerge = 0.15f;   // m a stone's face stands in from the verge's edge
constexpr unsigned kLayoutThreads = 4;  // a span is microseconds of work, a thread tens of them to start

Vec3 flat(Vec3 v) {
    v.y = 0.0f;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0, 0, 1);
}

Vec3 rightOf(const Vec3& along) { return Vec3(along.z, 0.0f, -along.x); }

// A stone's inner face on one side of `s`: a little inside the verge's outer edge, so that
// the chords between these points (bowed back from the edge on the inside of a bend) leave
// no seam for a wheel to drop into. At the edge's height.
Vec3 edgePoint(const TerrainShape& shape, const CentreSample& s, float side) {
    Vec3 p = s.position + CentreLine::acrossRoad(s) * (side * (shape.edgeOffset(s) - kIntoVerge));
    p.y = shape.edgeHeight(s, side);
    return p;
}

bool onAnotherStretch(const TerrainShape& shape, const Vec3& p) { return shape.sample(p.x, p.z).beyond < -kInsideBy; }

BoundaryStone stone(const Vec3& a, const Vec3& b, const Vec3& out, float thickness) {
    const float low = std::min(a.y, b.y) - WorldBoundary::kBelow, high = std::max(a.y, b.y) + WorldBoundary::kAbove;
    BoundaryStone s;
    s.centre = 0.5f * (a + b) + out * (0.5f * thickness);
    s.centre.y = 0.5f * (low + high);
    s.rotation = lookRotation(flat(b - a));
    // Neighbours share the corner of their faces: no joint opens and no end juts out to catch
    // a bike sliding along them.
    s.size = Vec3(thickness, high - low, glm::length(Vec3(b.x - a.x, 0.0f, b.z - a.z)));
    return s;
}

// One stretch of edge a stone may stand on: its two ends and its middle, on one side.
struct EdgeSpan {
    Vec3 a, b, mid;
    float side;
};

// Where one side's stones would stand, end to end along the road. Only the edge's points are
// looked at here; whether each stone stands, and how thick, asks the land (stoneOn).
void edgeSpans(const TerrainShape& shape, float side, std::vector<EdgeSpan>& spans) {
    const CentreLine& line = shape.roads().line();
    float d0 = 0.0f;
    Vec3 a = edgePoint(shape, line.at(0.0f), side);
    while (d0 < line.length()) {
        // Round the outside of a tight bend the edge runs further than the centre line: the
        // step shrinks until a stone's chord stays close to the curve.
        float step = WorldBoundary::kStep;
        float d1 = std::min(line.length(), d0 + step);
        Vec3 b = edgePoint(shape, line.at(d1), side);
        while (glm::length(Vec3(b.x - a.x, 0.0f, b.z - a.z)) > WorldBoundary::kStep && step > 0.5f) {
            step *= 0.5f;
            d1 = std::min(line.length(), d0 + step);
            b = edgePoint(shape, line.at(d1), side);
        }
        spans.push_back({a, b, edgePoint(shape, line.at(0.5f * (d0 + d1)), side), side});
        d0 = d1;
        a = b;
    }
}

// The stone on a span, unless the whole span lies on another stretch of road.
std::optional<BoundaryStone> stoneOn(const TerrainShape& shape, const EdgeSpan& span) {
    const Vec3& a = span.a;
    const Vec3& b = span.b;
    if (onAnotherStretch(shape, a) && onAnotherStretch(shape, b) && onAnotherStretch(shape, span.mid))
        return std::nullopt;
    const Vec3 out = rightOf(flat(b - a)) * span.side;
    // Thinner where the far face would stand on another stretch (the inside of a hairpin).
    float thickness = WorldBoundary::kThickness;
    while (thickness > kThinnest &&
           (shape.sample(a.x + out.x * thickness, a.z + out.z * thickness).beyond < 0.0f ||
            shape.sample(b.x + out.x * thickness, b.z + out.z * thickness).beyond < 0.0f))
        thickness *= 0.5f;
    return stone(a, b, out, std::max(thickness, kThinnest));
}

// A box across an open road's end, facing away from the road.
BoundaryStone endStone(const TerrainShape& shape, const CentreSample& s, float direction) {
    const Vec3 away = flat(s.forward) * direction;
    const float half = shape.edgeOffset(s) + WorldBoundary::kThickness;
    const Vec3 a = s.position - rightOf(away) * half, b = s.position + rightOf(away) * half;
    return stone(a, b, away, WorldBoundary::kThickness);
}

} // namespace

std::vector<BoundaryStone> WorldBoundary::layout(const TerrainShape& shape) {
    std::vector<BoundaryStone> stones;
    const CentreLine& line = shape.roads().line();
    if (line.samples().size() < 2) return stones;
    std::vector<EdgeSpan> spans;
    edgeSpans(shape, -1.0f, spans);
    edgeSpans(shape, 1.0f, spans);
    // Each span asks the land a few times where the roads are, thousands of spans a track,
    // and none depends on another.
    std::vector<std::optional<BoundaryStone>> placed(spans.size());
    parallelFor(spans.size(), [&](size_t i) { placed[i] = stoneOn(shape, spans[i]); }, kLayoutThreads);
    for (const std::optional<BoundaryStone>& s : placed)
        if (s) stones.push_back(*s);
    if (!line.closed()) {
        stones.push_back(endStone(shape, line.samples().front(), -1.0f));
        stones.push_back(endStone(shape, line.samples().back(), 1.0f));
    }
    return stones;
}

std::vector<GameObject*> WorldBoundary::build(Engine& engine, GameObject& parent, const TerrainShape& shape) {
    std::vector<GameObject*> built;
    int count = 0;
    for (const BoundaryStone& s : layout(shape)) {
        GameObject& o = engine.createObject("Boundary_" + std::to_string(count++), &parent.transform());
        o.setTag("Boundary");
        o.transform().setPositionAndRotation(s.centre, s.rotation);
        o.addComponent<BoxCollider>(s.size);
        built.push_back(&o);
    }
    return built;
}

bool WorldBoundary::inside(const TerrainShape& shape, const Vec3& p, float margin) {
    return shape.sample(p.x, p.z).beyond <= margin;
}

} // namespace skid
