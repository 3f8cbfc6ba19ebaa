/*
 * Turns simple solids into coloured triangles gathered in one set of arrays. A shape method works
 * out its corners in local space, moves them by the placement matrix, stores them through vertex()
 * and joins the returned indices through triangle(), which settles the winding. Indices count from
 * the start of the batch, so shapes can be added in any order and mixed freely. take() hands the
 * arrays to a mesh and leaves the batch ready to be filled again.
 */
#include "content/ShapeBatch.h"

#include <array>
#include <cmath>
#include <map>

#include "content/ValueNoise.h"

namespace skid {

namespace {

// The fourth component decides whether the matrix's translation counts: 1 for a point, which
// moves, 0 for a direction, which only turns and is then brought back to length 1.
Vec3 moved(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }
Vec3 turned(const Mat4& m, const Vec3& n) { return glm::normalize(Vec3(m * Vec4(n, 0.0f))); }

// The twelve corners and twenty faces of an icosahedron of radius 1.
const std::array<Vec3, 12>& icosaCorners() {
    static const std::array<Vec3, 12> kCorners = [] {
        // The golden ratio, about 1.618. A corner such as (-1, t, 0) is about 1.902 long, so
        // normalizing brings it to about (-0.526, 0.851, 0).
        const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
        std::array<Vec3, 12> c{Vec3(-1, t, 0), Vec3(1, t, 0),  Vec3(-1, -t, 0), Vec3(1, -t, 0),
                               Vec3(0, -1, t), Vec3(0, 1, t),  Vec3(0, -1, -t), Vec3(0, 1, -t),
                               Vec3(t, 0, -1), Vec3(t, 0, 1),  Vec3(-t, 0, -1), Vec3(-t, 0, 1)};
        for (Vec3& v : c) v = glm::normalize(v);
        return c;
    }();
    return kCorners;
}

// Indices into icosaCorners(). Their winding need not be consistent, since triangle() turns each
// face outwards.
constexpr std::array<std::array<int, 3>, 20> kIcosaFaces{{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                          {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                          {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                          {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}}};

} // namespace

// The three arrays grow together, so one index finds a vertex's position, normal and colour.
// Pushing to one alone would shift the rest of the batch.
uint32_t ShapeBatch::vertex(const Vec3& p, const Vec3& n, const Vec4& colour) {
    positions_.push_back(p);
    normals_.push_back(n);
    colors_.push_back(colour);
    return static_cast<uint32_t>(positions_.size() - 1);
}

void ShapeBatch::triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& inside) {
    const Vec3& pa = positions_[a];
    const Vec3 n = glm::cross(positions_[b] - pa, positions_[c] - pa);
    // The cross product is twice the triangle's area in length, so a sliver or a repeated corner
    // is dropped here. Its vertices stay in the arrays, unused by this triangle.
    if (glm::dot(n, n) < 1e-18f) return;
    // A normal pointing back towards `inside` means the winding is reversed, and swapping two
    // corners mends it. With inside at the origin, (0,0,1), (0,1,1), (1,0,1) give n = (0,0,-1) and
    // a dot product of -1, so b and c change places.
    if (glm::dot(n, (pa + positions_[b] + positions_[c]) / 3.0f - inside) < 0.0f) std::swap(b, c);
    triangles_.insert(triangles_.end(), {a, b, c});
}

void ShapeBatch::box(const Mat4& m, const Vec3& centre, const Vec3& size, const Vec4& colour) {
    const Vec3 h = 0.5f * size;
    const Vec3 inside = moved(m, centre);
    // One face per axis direction, its four corners shared by its two triangles.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 n(0.0f);
            n[axis] = sign;
            // The other two axes in cyclic order: for axis 1 (y), u is 2 (z) and v is 0 (x).
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            uint32_t k[4];
            for (int c = 0; c < 4; ++c) {
                Vec3 p = n * h;
                // Corners go round the face as (-,-), (+,-), (+,+), (-,+) in u and v, so 0-1-2 and
                // 0-2-3 meet along a diagonal and fill it without overlap.
                p[u] = (c == 0 || c == 3 ? -1.0f : 1.0f) * h[u];
                p[v] = (c < 2 ? -1.0f : 1.0f) * h[v];
                k[c] = vertex(moved(m, centre + p), turned(m, n), colour);
            }
            triangle(k[0], k[1], k[2], inside);
            triangle(k[0], k[2], k[3], inside);
        }
}

void ShapeBatch::frustum(const Mat4& m, float r0, float r1, float height, int sides, const Vec4& colour) {
    const Vec3 axis = moved(m, Vec3(0, 0.5f * height, 0));
    // Smooth round the sides: each ring vertex is shared by the faces either side of it.
    std::vector<uint32_t> foot, top;
    for (int i = 0; i < sides; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const Vec3 d(std::sin(a), 0.0f, std::cos(a));
        // Perpendicular to the sloping side: a straight tube gets a level normal, while a cone
        // with r0 = 1 and height = 1 gets one leaning up by 45 degrees.
        const Vec3 n = turned(m, glm::normalize(d * height + Vec3(0, r0 - r1, 0)));
        foot.push_back(vertex(moved(m, d * r0), n, colour));
        if (r1 > 0.0f) top.push_back(vertex(moved(m, d * r1 + Vec3(0, height, 0)), n, colour));
    }
    // A cone's sides meet in one shared vertex whose normal follows the axis. The 0 for a tube is
    // a filler that the loop below does not read.
    const uint32_t tip = r1 > 0.0f ? 0u : vertex(moved(m, Vec3(0, height, 0)), turned(m, Vec3(0, 1, 0)), colour);
    for (int i = 0; i < sides; ++i) {
        const auto j = static_cast<size_t>((i + 1) % sides), k = static_cast<size_t>(i);
        if (r1 > 0.0f) {
            triangle(foot[k], top[k], top[j], axis);
            triangle(foot[k], top[j], foot[j], axis);
        } else {
            triangle(foot[k], tip, foot[j], axis);
        }
    }
}

// Without `split` this makes 12 vertices and 20 triangles; with it, the 30 edge midpoints are
// added, for 42 and 80.
void ShapeBatch::lump(const Mat4& m, const Vec3& centre, const Vec3& size, uint32_t seed, const Vec4& colour, bool split) {
    const ValueNoise n(seed);
    const auto& corners = icosaCorners();
    const Vec3 inside = moved(m, centre);
    // Each direction pushed in or out by a hash of where it points, so shared corners agree;
    // one vertex per direction, its normal pointing out from the middle.
    std::map<std::tuple<int, int, int>, uint32_t> made;
    auto at = [&](const Vec3& dir) {
        // Rounding to thousandths lets neighbouring faces find the same vertex although each works
        // out the direction for itself. Without the shared entry the smooth lighting would break
        // at the edges.
        const auto key = std::make_tuple(static_cast<int>(std::lround(dir.x * 1000.0f)), static_cast<int>(std::lround(dir.y * 1000.0f)),
                                         static_cast<int>(std::lround(dir.z * 1000.0f)));
        const auto found = made.find(key);
        if (found != made.end()) return found->second;
        const float r = 0.82f + 0.3f * n.random(static_cast<int32_t>(std::lround(dir.x * 97.0f)),
                                                static_cast<int32_t>(std::lround(dir.y * 89.0f + dir.z * 61.0f)));
        const Vec3 local = dir * r * 0.5f * size;
        // Dividing by the squared size gives the normal of the smooth ellipsoid, which leans
        // towards the flatter axis: local (0.5, 0.25, 0.5) with size (2, 1, 2) gives (0.125, 0.25,
        // 0.125) before normalizing. No component of size may be zero.
        return made[key] = vertex(moved(m, centre + local), turned(m, glm::normalize(local / (size * size))), colour);
    };
    for (const auto& f : kIcosaFaces) {
        const Vec3 a = corners[static_cast<size_t>(f[0])], b = corners[static_cast<size_t>(f[1])],
                   c = corners[static_cast<size_t>(f[2])];
        if (!split) {
            triangle(at(a), at(b), at(c), inside);
            continue;
        }
        // Midpoints are pushed out to the unit sphere, so the split rounds the solid; three corner
        // triangles and a middle one replace each face.
        const Vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c), ca = glm::normalize(c + a);
        triangle(at(a), at(ab), at(ca), inside);
        triangle(at(ab), at(b), at(bc), inside);
        triangle(at(ca), at(bc), at(c), inside);
        triangle(at(ab), at(bc), at(ca), inside);
    }
}

void ShapeBatch::blob(const Mat4& m, const Vec3& centre, const Vec3& size, const Vec4& colour) {
    const Vec3 h = 0.5f * size;
    const Vec3 inside = moved(m, centre);
    auto at = [&](const Vec3& d) { return vertex(moved(m, centre + d * h), turned(m, d), colour); };
    const uint32_t top = at({0, 1, 0}), bottom = at({0, -1, 0});
    // The ring runs round the y axis in order, so entries i and i + 1 are neighbours and the last
    // joins the first.
    const uint32_t ring[4] = {at({1, 0, 0}), at({0, 0, 1}), at({-1, 0, 0}), at({0, 0, -1})};
    for (int i = 0; i < 4; ++i) {
        triangle(top, ring[i], ring[(i + 1) % 4], inside);
        triangle(bottom, ring[i], ring[(i + 1) % 4], inside);
    }
}

// `centre` is the middle of the base at eaves height, not of the whole prism; the reference point
// is raised to 0.3 of the ridge so that it lies within the roof.
void ShapeBatch::roof(const Mat4& m, const Vec3& centre, float width, float length, float ridge, const Vec4& colour) {
    const float w = 0.5f * width, l = 0.5f * length;
    const Vec3 inside = moved(m, centre + Vec3(0, 0.3f * ridge, 0));
    // Flat faces: each its own corners, lit as one.
    auto face = [&](std::initializer_list<Vec3> corners) {
        std::vector<Vec3> p;
        for (const Vec3& c : corners) p.push_back(moved(m, centre + c));
        Vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
        // The stored normal is what lighting uses, so it is turned outwards here, apart from the
        // winding that triangle() settles.
        if (glm::dot(n, p[0] - inside) < 0.0f) n = -n;
        std::vector<uint32_t> k;
        for (const Vec3& q : p) k.push_back(vertex(q, n, colour));
        // A fan from the first corner: four corners give two triangles, three give one.
        for (size_t i = 1; i + 1 < k.size(); ++i) triangle(k[0], k[i], k[i + 1], inside);
    };
    face({{-w, 0, -l}, {0, ridge, -l}, {0, ridge, l}, {-w, 0, l}});
    face({{w, 0, -l}, {0, ridge, -l}, {0, ridge, l}, {w, 0, l}});
    face({{-w, 0, -l}, {w, 0, -l}, {0, ridge, -l}});
    face({{-w, 0, l}, {w, 0, l}, {0, ridge, l}});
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
    // A moved-from vector is valid but its contents are unspecified, so clearing makes sure the
    // next shape's indices start from 0.
    positions_.clear();
    normals_.clear();
    colors_.clear();
    triangles_.clear();
    return mesh;
}

} // namespace skid
