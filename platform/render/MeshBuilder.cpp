/*
 * Builds simple solids, flat panels and road strips as ready-made meshes. Each shape adds vertices
 * to a Builder, joins them by index and calls finish, which moves the arrays into a Mesh in one
 * assign. Triangles run clockwise seen from the side their normals point to. Vertices are repeated
 * wherever a normal or a texture coordinate has to jump, such as at box edges and where a round
 * shape closes on itself. Colours are left empty.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>

namespace skid {

namespace {

// The four vertex arrays grow together in vertex(), so one index addresses the same vertex in each
// of them.
struct Builder {
    std::vector<Vec3> p, n;
    std::vector<Vec4> t;
    std::vector<Vec2> uv;
    std::vector<uint32_t> tri;

    uint32_t vertex(const Vec3& pos, const Vec3& nor, const Vec4& tan, const Vec2& tex) {
        p.push_back(pos);
        n.push_back(nor);
        t.push_back(tan);
        uv.push_back(tex);
        return static_cast<uint32_t>(p.size() - 1);
    }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a b c d clockwise from the front
        // Splits along the diagonal from a to c; both triangles keep the order of the corners, and
        // so the facing.
        tri.insert(tri.end(), {a, b, c, a, c, d});
    }
    // Moves the arrays out, so a Builder yields one mesh and is then spent.
    Mesh finish() {
        Mesh m;
        m.assign(std::move(p), std::move(n), std::move(t), {}, std::move(uv), std::move(tri));
        return m;
    }
};

// Very short vectors give the fallback, which avoids a division by nearly zero; the fallback is
// returned as it is and should already have unit length.
Vec3 safeNormalize(const Vec3& v, const Vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

} // namespace

Mesh MeshBuilder::box(const Vec3& size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    // One face per axis direction; u along `right`, v along `up`, seen from outside.
    const struct { Vec3 n, right, up; } faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Each face gets its own four corners, 24 in all, so normals stay flat across the edges.
    // Multiplying an axis by the half size picks that axis's extent: for size (2, 4, 6) the +X
    // face has c = (1, 0, 0), r = (0, 0, 3) and u = (0, 2, 0), so its first corner is (1, -2, -3).
    for (const auto& f : faces) {
        const Vec3 c = f.n * h, r = f.right * h, u = f.up * h;
        const Vec4 tan(f.right, 1.0f);
        const uint32_t a = b.vertex(c - r - u, f.n, tan, {0, 0});
        const uint32_t bb = b.vertex(c + r - u, f.n, tan, {1, 0});
        const uint32_t cc = b.vertex(c + r + u, f.n, tan, {1, 1});
        const uint32_t d = b.vertex(c - r + u, f.n, tan, {0, 1});
        b.quad(a, d, cc, bb);
    }
    return b.finish();
}

Mesh MeshBuilder::cylinder(float radius, float height, int segments) {
    Builder b;
    segments = std::max(segments, 3);
    const float hh = height * 0.5f;
    // One more column than there are segments: the last lies on the first but carries u = 1
    // instead of 0, otherwise the final segment would run the texture backwards. Angles start at
    // +Z and turn towards +X, and the tangent follows that turn.
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = u * 2.0f * kPi;
        const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
        const Vec4 tan(std::cos(a), 0.0f, -std::sin(a), 1.0f);
        b.vertex(dir * radius + Vec3(0, -hh, 0), dir, tan, {u, 0});
        b.vertex(dir * radius + Vec3(0, hh, 0), dir, tan, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Columns are stored as bottom then top, so k and k + 1 are this column and k + 2 and k +
        // 3 the next.
        const uint32_t k = static_cast<uint32_t>(i * 2);
        b.quad(k, k + 2, k + 3, k + 1);
    }
    // The caps need vertices of their own because their normals point along Y while the side's
    // point outwards. Each is a fan around a centre vertex.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? hh : -hh;
        const Vec3 nor(0, cap ? 1.0f : -1.0f, 0);
        const uint32_t centre = b.vertex({0, y, 0}, nor, {1, 0, 0, 1}, {0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * kPi;
            b.vertex({std::sin(a) * radius, y, std::cos(a) * radius}, nor, {1, 0, 0, 1},
                     {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            // The rim runs the same way round on both caps, so the lower one swaps its last two
            // indices to face down.
            if (cap) b.tri.insert(b.tri.end(), {centre, a, a + 1});
            else b.tri.insert(b.tri.end(), {centre, a + 1, a});
        }
    }
    return b.finish();
}

Mesh MeshBuilder::sphere(float radius, int segments, int rings) {
    Builder b;
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Rows climb from the bottom pole (v = 0) to the top (v = 1). A pole is a whole row of
    // vertices at one point, each with its own u, so one triangle of each quad touching a pole has
    // no area.
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = v * kPi;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float th = u * 2.0f * kPi;
            const Vec3 dir(std::sin(phi) * std::sin(th), -std::cos(phi), std::sin(phi) * std::cos(th));
            b.vertex(dir * radius, dir, {std::cos(th), 0, -std::sin(th), 1}, {u, v});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 16 segments a row holds 17 vertices, so ring 2, segment 3 starts at 2 * 17 + 3
            // = 37 and joins 37, 38, 55 and 54.
            const uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            b.quad(a, a + 1, a + row + 1, a + row);
        }
    return b.finish();
}

Mesh MeshBuilder::torus(float major, float minor, int segments, int sides) {
    Builder b;
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = u * 2.0f * kPi;
        // The ring lies in the XY plane with its axis along Z. The tube's cross-section is spanned
        // by this outward direction and Z, so the outer radius is major + minor.
        const Vec3 radial(std::cos(a), std::sin(a), 0.0f);
        for (int j = 0; j <= sides; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(sides);
            const float c = v * 2.0f * kPi;
            const Vec3 nor = radial * std::cos(c) + Vec3(0, 0, std::sin(c));
            b.vertex(radial * major + nor * minor, nor, {-std::sin(a), std::cos(a), 0, 1}, {u, v});
        }
    }
    // Both directions repeat their first vertices at the end, so a row is sides + 1 long.
    const uint32_t row = static_cast<uint32_t>(sides + 1);
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const uint32_t a = static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
            b.quad(a, a + row, a + row + 1, a + 1);
        }
    return b.finish();
}

Mesh MeshBuilder::cone(float radius, float height, int segments) {
    Builder b;
    segments = std::max(segments, 3);
    const float hh = height * 0.5f;
    // The side leans in by the cone's slope, so its normal tilts up by the same.
    const float slope = height > 0.0f ? radius / height : 0.0f;
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = u * 2.0f * kPi;
        const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
        const Vec3 nor = safeNormalize(dir + Vec3(0.0f, slope, 0.0f), dir);
        const Vec4 tan(std::cos(a), 0.0f, -std::sin(a), 1.0f);
        b.vertex(dir * radius + Vec3(0, -hh, 0), nor, tan, {u, 0});
        // The tip is repeated for each column so that every side triangle has a normal and u of
        // its own there; a single shared tip could hold only one.
        b.vertex(Vec3(0, hh, 0), nor, tan, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t k = static_cast<uint32_t>(i * 2);
        b.tri.insert(b.tri.end(), {k, k + 2, k + 1});
    }
    const Vec3 down(0, -1, 0);
    const uint32_t centre = b.vertex({0, -hh, 0}, down, {1, 0, 0, 1}, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * kPi;
        b.vertex({std::sin(a) * radius, -hh, std::cos(a) * radius}, down, {1, 0, 0, 1},
                 {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
        b.tri.insert(b.tri.end(), {centre, a + 1, a});
    }
    return b.finish();
}

Mesh MeshBuilder::quad(float width, float height) {
    Builder b;
    const float hw = width * 0.5f, hh = height * 0.5f;
    const Vec3 front(0, 0, 1);
    const Vec4 tan(-1, 0, 0, 1);
    // Seen from +Z, +X is on the left: u runs from the viewer's left to right.
    const uint32_t a = b.vertex({hw, -hh, 0}, front, tan, {0, 1});
    const uint32_t c = b.vertex({-hw, -hh, 0}, front, tan, {1, 1});
    const uint32_t d = b.vertex({-hw, hh, 0}, front, tan, {1, 0});
    const uint32_t e = b.vertex({hw, hh, 0}, front, tan, {0, 0});
    // The corners go bottom left, top left, top right, bottom right as the viewer on +Z sees them.
    // Here v is 0 along the top edge, unlike the box, where it is 0 at the bottom.
    b.quad(a, e, d, c);
    return b.finish();
}

// Lies level and faces up. The texture repeats `tiles` times along both sides whatever their
// lengths, so it stretches unless width and depth are equal.
Mesh MeshBuilder::plane(float width, float depth, float tiles) {
    Builder b;
    const float hw = width * 0.5f, hd = depth * 0.5f;
    const Vec3 up(0, 1, 0);
    const Vec4 tan(1, 0, 0, 1);
    const uint32_t a = b.vertex({-hw, 0, -hd}, up, tan, {0, 0});
    const uint32_t c = b.vertex({hw, 0, -hd}, up, tan, {tiles, 0});
    const uint32_t d = b.vertex({hw, 0, hd}, up, tan, {tiles, tiles});
    const uint32_t e = b.vertex({-hw, 0, hd}, up, tan, {0, tiles});
    b.quad(a, e, d, c);
    return b.finish();
}

Mesh MeshBuilder::roadStrip(const std::vector<Vec3>& path, float width, float uvLength) {
    Builder b;
    // One point gives no direction to build along. Writing the test as a negated comparison also
    // turns away a NaN uvLength, and the result in these cases is an empty mesh.
    if (path.size() < 2 || !(uvLength > 0.0f)) return b.finish();
    float along = 0.0f;
    for (size_t i = 0; i < path.size(); ++i) {
        // The direction at a point runs from its previous to its next neighbour, which averages
        // the bend; the two ends use the one neighbour they have.
        const Vec3 prev = path[i == 0 ? 0 : i - 1];
        const Vec3 next = path[std::min(i + 1, path.size() - 1)];
        Vec3 fwd = next - prev;
        // Dropping the height keeps the strip level from side to side on slopes. Neighbours
        // directly above one another, or at the same place, leave no direction, so +Z is used.
        fwd.y = 0.0f;
        fwd = safeNormalize(fwd, Vec3(0, 0, 1));
        // Right of the travel direction in a Y-up, Z-forward, X-right world.
        const Vec3 side(fwd.z, 0.0f, -fwd.x);
        // Distance is measured along the slope, height included, so the texture keeps its scale on
        // hills. Points 5 apart with uvLength 10 get v = 0, 0.5, 1 and so on, running past 1 as
        // the road goes on.
        if (i > 0) along += glm::length(path[i] - path[i - 1]);
        const float v = along / uvLength;
        const Vec4 tan(side, 1.0f);
        b.vertex(path[i] - side * (width * 0.5f), {0, 1, 0}, tan, {0, v});
        b.vertex(path[i] + side * (width * 0.5f), {0, 1, 0}, tan, {1, v});
    }
    for (uint32_t i = 0; i + 1 < path.size(); ++i) {
        const uint32_t k = i * 2;
        // Each path point added a left and a right vertex, so this joins left, next left, next
        // right and right, clockwise seen from above.
        b.quad(k, k + 2, k + 3, k + 1);
    }
    return b.finish();
}

} // namespace skid
