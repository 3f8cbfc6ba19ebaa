#include "content/ShapeBatch.h"

#include <array>
#include <cmath>

#include "content/ValueNoise.h"

namespace skid {

namespace {

Vec3 moved(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

// The twelve corners and twenty faces of an icosahedron of radius 1.
const std::array<Vec3, 12>& icosaCorners() {
    static const std::array<Vec3, 12> kCorners = [] {
        const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
        std::array<Vec3, 12> c{Vec3(-1, t, 0), Vec3(1, t, 0),  Vec3(-1, -t, 0), Vec3(1, -t, 0),
                               Vec3(0, -1, t), Vec3(0, 1, t),  Vec3(0, -1, -t), Vec3(0, 1, -t),
                               Vec3(t, 0, -1), Vec3(t, 0, 1),  Vec3(-t, 0, -1), Vec3(-t, 0, 1)};
        for (Vec3& v : c) v = glm::normalize(v);
        return c;
    }();
    return kCorners;
}

constexpr std::array<std::array<int, 3>, 20> kIcosaFaces{{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                          {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                          {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                          {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}}};

} // namespace

uint32_t ShapeBatch::vertex(const Vec3& p, const Vec3& n, const Vec4& colour) {
    positions_.push_back(p);
    normals_.push_back(n);
    colors_.push_back(colour);
    return static_cast<uint32_t>(positions_.size() - 1);
}

void ShapeBatch::facet(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& colour) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;
    const Vec3 unit = n / len;
    triangles_.insert(triangles_.end(), {vertex(a, unit, colour), vertex(b, unit, colour), vertex(c, unit, colour)});
}

void ShapeBatch::outward(Vec3 a, Vec3 b, Vec3 c, const Vec3& inside, const Vec4& colour) {
    if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
    facet(a, b, c, colour);
}

void ShapeBatch::box(const Mat4& m, const Vec3& centre, const Vec3& size, const Vec4& colour) {
    const Vec3 h = 0.5f * size;
    Vec3 c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = moved(m, centre + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    const Vec3 inside = moved(m, centre);
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        outward(c[f[0]], c[f[1]], c[f[2]], inside, colour);
        outward(c[f[0]], c[f[2]], c[f[3]], inside, colour);
    }
}

void ShapeBatch::frustum(const Mat4& m, float r0, float r1, float height, int sides, const Vec4& colour) {
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vec3 d0(std::sin(a0), 0.0f, std::cos(a0)), d1(std::sin(a1), 0.0f, std::cos(a1));
        const Vec3 f0 = moved(m, d0 * r0), f1 = moved(m, d1 * r0);
        const Vec3 t0 = moved(m, d0 * r1 + Vec3(0, height, 0)), t1 = moved(m, d1 * r1 + Vec3(0, height, 0));
        const Vec3 axis = moved(m, Vec3(0, 0.5f * height, 0));
        outward(f0, t0, t1, axis, colour);  // nothing when the tip is a point
        outward(f0, t1, f1, axis, colour);
    }
}

void ShapeBatch::lump(const Mat4& m, const Vec3& centre, const Vec3& size, uint32_t seed, const Vec4& colour, bool split) {
    const ValueNoise n(seed);
    const auto& corners = icosaCorners();
    // Each direction pushed in or out by a hash of where it points, so shared corners agree.
    auto bump = [&](const Vec3& dir) {
        const float r = 0.82f + 0.3f * n.random(static_cast<int32_t>(std::lround(dir.x * 97.0f)),
                                                static_cast<int32_t>(std::lround(dir.y * 89.0f + dir.z * 61.0f)));
        return moved(m, centre + dir * r * 0.5f * size);
    };
    const Vec3 inside = moved(m, centre);
    auto put = [&](const Vec3& a, const Vec3& b, const Vec3& c) { outward(a, b, c, inside, colour); };
    for (const auto& f : kIcosaFaces) {
        const Vec3 a = corners[static_cast<size_t>(f[0])], b = corners[static_cast<size_t>(f[1])],
                   c = corners[static_cast<size_t>(f[2])];
        if (!split) {
            put(bump(a), bump(b), bump(c));
            continue;
        }
        const Vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c), ca = glm::normalize(c + a);
        put(bump(a), bump(ab), bump(ca));
        put(bump(ab), bump(b), bump(bc));
        put(bump(ca), bump(bc), bump(c));
        put(bump(ab), bump(bc), bump(ca));
    }
}

void ShapeBatch::roof(const Mat4& m, const Vec3& centre, float width, float length, float ridge, const Vec4& colour) {
    const float w = 0.5f * width, l = 0.5f * length;
    const Vec3 a = moved(m, centre + Vec3(-w, 0, -l)), b = moved(m, centre + Vec3(w, 0, -l));
    const Vec3 c = moved(m, centre + Vec3(w, 0, l)), d = moved(m, centre + Vec3(-w, 0, l));
    const Vec3 r0 = moved(m, centre + Vec3(0, ridge, -l)), r1 = moved(m, centre + Vec3(0, ridge, l));
    const Vec3 inside = moved(m, centre + Vec3(0, 0.3f * ridge, 0));
    auto put = [&](const Vec3& p, const Vec3& q, const Vec3& r) { outward(p, q, r, inside, colour); };
    put(a, r0, r1);
    put(a, r1, d);
    put(b, r0, r1);
    put(b, r1, c);
    put(a, b, r0);
    put(d, c, r1);
}

std::shared_ptr<Material> ShapeBatch::material(bool glowing) {
    auto m = std::make_shared<Material>();
    m->specular = glowing ? 0.0f : 0.08f;
    m->lit = !glowing;
    return m;
}

std::shared_ptr<Mesh> ShapeBatch::take() {
    auto mesh = std::make_shared<Mesh>();
    mesh->assign(std::move(positions_), std::move(normals_), {}, std::move(colors_), {}, std::move(triangles_));
    positions_.clear();
    normals_.clear();
    colors_.clear();
    triangles_.clear();
    return mesh;
}

} // namespace skid
