#include "content/WorldBoundary.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace skid {

namespace {

constexpr float kOverlap = 1.0f;      // m each box runs past its neighbours, so no joint opens
constexpr float kThinnest = 0.5f;     // m, the thinnest a box is made where space is short
constexpr float kInsideBy = 1.0f;     // m inside another stretch's edge that makes a point "on it"

Vec3 flat(Vec3 v) {
    v.y = 0.0f;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0, 0, 1);
}

Vec3 rightOf(const Vec3& along) { return Vec3(along.z, 0.0f, -along.x); }

// The verge's outer edge on one side of `s`, at the edge's height.
Vec3 edgePoint(const TerrainShape& shape, const CentreSample& s, float side) {
    Vec3 p = s.position + CentreLine::acrossRoad(s) * (side * shape.edgeOffset(s));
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
    s.size = Vec3(thickness, high - low, glm::length(Vec3(b.x - a.x, 0.0f, b.z - a.z)) + 2.0f * kOverlap);
    return s;
}

void sideStones(const TerrainShape& shape, float side, std::vector<BoundaryStone>& stones) {
    const CentreLine& line = shape.roads().line();
    const int pieces = std::max(1, static_cast<int>(std::ceil(line.length() / WorldBoundary::kStep)));
    for (int k = 0; k < pieces; ++k) {
        const CentreSample s0 = line.at(static_cast<float>(k) * WorldBoundary::kStep);
        const CentreSample s1 = line.at(std::min(line.length(), static_cast<float>(k + 1) * WorldBoundary::kStep));
        const Vec3 a = edgePoint(shape, s0, side), b = edgePoint(shape, s1, side);
        if (onAnotherStretch(shape, a) && onAnotherStretch(shape, b) && onAnotherStretch(shape, 0.5f * (a + b))) continue;
        const Vec3 out = rightOf(flat(b - a)) * side;
        // Thinner where the far face would stand on another stretch (the inside of a hairpin).
        float thickness = WorldBoundary::kThickness;
        while (thickness > kThinnest && (shape.sample(a.x + out.x * thickness, a.z + out.z * thickness).beyond < 0.0f ||
                                         shape.sample(b.x + out.x * thickness, b.z + out.z * thickness).beyond < 0.0f))
            thickness *= 0.5f;
        stones.push_back(stone(a, b, out, std::max(thickness, kThinnest)));
    }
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
    sideStones(shape, -1.0f, stones);
    sideStones(shape, 1.0f, stones);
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
