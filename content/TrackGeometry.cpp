#include "content/TrackGeometry.h"

#include <algorithm>
#include <cmath>

namespace skid {

namespace {

constexpr float kUvMetres = 10.0f;

// Cross-section point `offset` right of the centre, `drop` below the banked surface.
Vec3 crossPoint(const CentreSample& s, float offset, float drop) {
    return s.position + CentreLine::acrossRoad(s) * offset - Vec3(0, drop, 0);
}

// Height of a ramp's top at fraction f of its length, as a fraction of its height. A hump
// follows half a sine: it leaves the road level, so riders meet no edge either way.
float rampRise(const TrackRamp& ramp, float f) {
    return ramp.shape == TrackRamp::Shape::Hump ? std::sin(kPi * f) : f;
}

Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 1e-9f ? n / len : Vec3(0, 1, 0);
}

} // namespace

TrackGeometry::TrackGeometry(const TrackData& track) : track_(track), line_(track, track.sampleSpacing) {}

float TrackGeometry::edgeOffset(const CentreSample& s) const { return 0.5f * s.width; }

size_t TrackGeometry::pieceIntervals() const {
    return std::max<size_t>(1, static_cast<size_t>(std::lround(kPieceLength / track_.sampleSpacing)));
}

Vec3 TrackGeometry::surfacePoint(float distance, float offset) const {
    return crossPoint(line_.at(distance), offset, 0.0f);
}

float TrackGeometry::rampLift(float distance, float offset) const {
    float lift = 0.0f;
    for (const TrackRamp& r : track_.ramps) {
        if (distance < r.at || distance > r.at + r.length || std::fabs(offset - r.offset) > 0.5f * r.width) continue;
        const float f = (distance - r.at) / r.length;
        lift = std::max(lift, r.height * rampRise(r, f));
    }
    return lift;
}

// A strip over samples first..last between two lateral positions. A position within -1 ... 1
// is a fraction of the half width (the road itself); beyond, it is the edge plus that many
// metres (1 + w: w metres past the right edge), so verges follow a road of varying width.
void TrackGeometry::addStrip(TrackMesh& mesh, size_t first, size_t last, float inner, float outer, float innerDrop,
                             float outerDrop) const {
    const auto& s = line_.samples();
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (size_t i = first; i <= last; ++i) {
        const CentreSample& c = s[i];
        const float half = edgeOffset(c);
        // Offsets beyond +-1 reach past the edge by that many metres (verges); within, scale the width.
        auto place = [&](float o) { return std::fabs(o) <= 1.0f ? o * half : (o > 0 ? half + o - 1.0f : -half + o + 1.0f); };
        const Vec3 left = crossPoint(c, place(inner), innerDrop);
        const Vec3 right = crossPoint(c, place(outer), outerDrop);
        const Vec3 up = CentreLine::roadUp(c);
        mesh.positions.insert(mesh.positions.end(), {left, right});
        mesh.normals.insert(mesh.normals.end(), {up, up});
        const float v = c.distance / kUvMetres;
        mesh.uvs.insert(mesh.uvs.end(), {Vec2(0.0f, v), Vec2(1.0f, v)});
    }
    for (size_t i = 0; i + first < last; ++i) {
        const auto k = base + static_cast<uint32_t>(2 * i);
        // left_i, left_i+1, right_i+1, right_i: clockwise seen from above.
        mesh.addQuad(k, k + 2, k + 3, k + 1);
    }
}

std::vector<TrackMesh> TrackGeometry::roadRuns() const {
    std::vector<TrackMesh> runs;
    const auto& s = line_.samples();
    size_t first = 0;
    while (first + 1 < s.size()) {
        const std::string& surface = track_.surfaceAt(s[first].point);
        size_t last = first + 1;
        while (last + 1 < s.size() && last - first < pieceIntervals() && track_.surfaceAt(s[last].point) == surface)
            ++last;
        TrackMesh mesh;
        mesh.part = TrackMesh::Part::Road;
        mesh.surface = surface;
        addStrip(mesh, first, last, -1.0f, 1.0f, 0.0f, 0.0f);
        runs.push_back(std::move(mesh));
        first = last;
    }
    return runs;
}

std::vector<TrackMesh> TrackGeometry::verges() const {
    if (track_.verge.width <= 0.0f || line_.samples().size() < 2) return {};
    TrackMesh mesh;
    mesh.part = TrackMesh::Part::Verge;
    mesh.surface = track_.verge.surface;
    const size_t end = line_.samples().size() - 1;
    const float w = track_.verge.width;
    std::vector<TrackMesh> out;
    for (size_t first = 0; first < end; first += pieceIntervals()) {
        const size_t last = std::min(end, first + pieceIntervals());
        TrackMesh piece = mesh;
        // Offsets past +-1 are metres beyond the road edge (see addStrip).
        addStrip(piece, first, last, -1.0f - w, -1.0f, track_.verge.drop, 0.0f);
        addStrip(piece, first, last, 1.0f, 1.0f + w, 0.0f, track_.verge.drop);
        out.push_back(std::move(piece));
    }
    return out;
}

TrackMesh TrackGeometry::wallMesh(float side, size_t first, size_t last, float height) const {
    TrackMesh mesh;
    mesh.part = TrackMesh::Part::Wall;
    mesh.surface = "wall";
    const float beyond = track_.verge.width;
    const float drop = beyond > 0.0f ? track_.verge.drop : 0.0f;
    for (size_t i = first; i <= last; ++i) {
        const CentreSample& c = line_.samples()[i];
        const float offset = side * (edgeOffset(c) + beyond);
        const Vec3 foot = crossPoint(c, offset, drop);
        const Vec3 top = foot + Vec3(0, height + drop, 0);
        const Vec3 inward = -side * c.right;
        mesh.positions.insert(mesh.positions.end(), {foot, top});
        mesh.normals.insert(mesh.normals.end(), {inward, inward});
        const float v = c.distance / kUvMetres;
        mesh.uvs.insert(mesh.uvs.end(), {Vec2(0.0f, v), Vec2(1.0f, v)});
    }
    for (uint32_t k = 0; k + 3 < mesh.positions.size(); k += 2) {
        // Facing the road: on the right side the front looks left, and the other way round.
        if (side > 0) mesh.addQuad(k, k + 2, k + 3, k + 1);
        else mesh.addQuad(k, k + 1, k + 3, k + 2);
    }
    return mesh;
}

std::vector<TrackMesh> TrackGeometry::walls() const {
    std::vector<TrackMesh> out;
    const auto& s = line_.samples();
    for (const TrackWall& w : track_.walls) {
        // The cross-sections within from ... to; a wall needs two of them.
        size_t begin = 0;
        while (begin < s.size() && s[begin].distance < w.from) ++begin;
        size_t end = begin;
        while (end + 1 < s.size() && s[end + 1].distance <= w.to) ++end;
        if (begin >= s.size() || end <= begin) continue;
        for (size_t first = begin; first < end; first += pieceIntervals()) {
            const size_t last = std::min(end, first + pieceIntervals());
            if (w.side != TrackWall::Side::Right) out.push_back(wallMesh(-1.0f, first, last, w.height));
            if (w.side != TrackWall::Side::Left) out.push_back(wallMesh(1.0f, first, last, w.height));
        }
    }
    return out;
}

// A wedge following the road: its top rises linearly from the road to `height` at the lip,
// with a vertical back face and two side faces, so a bike leaving it at speed jumps. A hump
// has the same sides but comes back down, and no back face.
TrackMesh TrackGeometry::rampMesh(const TrackRamp& ramp) const {
    TrackMesh mesh;
    mesh.part = TrackMesh::Part::Ramp;
    mesh.surface = ramp.surface;
    const int steps = std::max(2, static_cast<int>(std::ceil(ramp.length / 1.0f)));
    const float half = 0.5f * ramp.width;
    auto vertex = [&](const Vec3& p, const Vec3& n, Vec2 uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
        return static_cast<uint32_t>(mesh.positions.size() - 1);
    };
    // Top surface: rows of (left, right) along the ramp.
    std::vector<Vec3> leftFoot, rightFoot, leftTop, rightTop;
    for (int i = 0; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        const CentreSample c = line_.at(ramp.at + f * ramp.length);
        const Vec3 up = CentreLine::roadUp(c);
        const Vec3 l = crossPoint(c, ramp.offset - half, 0.0f);
        const Vec3 r = crossPoint(c, ramp.offset + half, 0.0f);
        leftFoot.push_back(l);
        rightFoot.push_back(r);
        const float rise = rampRise(ramp, f);
        leftTop.push_back(l + up * (rise * ramp.height));
        rightTop.push_back(r + up * (rise * ramp.height));
    }
    for (int i = 0; i < steps; ++i) {
        const auto a = static_cast<size_t>(i), b = a + 1;
        const Vec3 n = faceNormal(leftTop[a], leftTop[b], rightTop[b]);
        const float v0 = static_cast<float>(i) / static_cast<float>(steps);
        const float v1 = static_cast<float>(i + 1) / static_cast<float>(steps);
        mesh.addQuad(vertex(leftTop[a], n, {0, v0}), vertex(leftTop[b], n, {0, v1}), vertex(rightTop[b], n, {1, v1}),
                     vertex(rightTop[a], n, {1, v0}));
        // Side faces: the left one looks left, the right one looks right.
        const Vec3 nl = faceNormal(leftFoot[a], leftFoot[b], leftTop[b]);
        mesh.addQuad(vertex(leftFoot[a], nl, {0, v0}), vertex(leftFoot[b], nl, {0, v1}), vertex(leftTop[b], nl, {0, v1}),
                     vertex(leftTop[a], nl, {0, v0}));
        const Vec3 nr = faceNormal(rightFoot[a], rightTop[b], rightFoot[b]);  // the half that never tapers
        mesh.addQuad(vertex(rightFoot[a], nr, {1, v0}), vertex(rightTop[a], nr, {1, v0}),
                     vertex(rightTop[b], nr, {1, v1}), vertex(rightFoot[b], nr, {1, v1}));
    }
    if (ramp.shape == TrackRamp::Shape::Hump) {
        mesh.dropDegenerateTriangles();
        return mesh;
    }
    // Back face at the lip, looking forward along the road.
    const auto e = static_cast<size_t>(steps);
    const Vec3 nb = faceNormal(leftFoot[e], rightFoot[e], rightTop[e]);
    mesh.addQuad(vertex(leftFoot[e], nb, {0, 0}), vertex(rightFoot[e], nb, {1, 0}), vertex(rightTop[e], nb, {1, 1}),
                 vertex(leftTop[e], nb, {0, 1}));
    mesh.dropDegenerateTriangles();
    return mesh;
}

std::vector<TrackMesh> TrackGeometry::ramps() const {
    std::vector<TrackMesh> out;
    for (const TrackRamp& r : track_.ramps) out.push_back(rampMesh(r));
    return out;
}

std::vector<TrackMesh> TrackGeometry::all() const {
    std::vector<TrackMesh> out = roadRuns();
    auto append = [&](std::vector<TrackMesh> more) {
        for (auto& m : more) out.push_back(std::move(m));
    };
    append(verges());
    append(walls());
    append(ramps());
    return out;
}

} // namespace skid
