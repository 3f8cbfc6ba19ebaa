// The grid must hand out exactly what a walk over every triangle in the given order would:
// each triangle whose bounds meet the box, once, in that order.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "platform/physics/TriangleGrid.h"

namespace skid {
namespace {

struct Sheet {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<int> order;
};

// A bumpy 30 x 20 m sheet of 1.5 m quads, its triangles in a shuffled order.
Sheet bumpySheet(std::mt19937& random) {
    Sheet s;
    constexpr int kAcross = 20, kAlong = 14;
    std::uniform_real_distribution<float> bump(-0.4f, 0.4f);
    for (int j = 0; j <= kAlong; ++j)
        for (int i = 0; i <= kAcross; ++i) s.vertices.insert(s.vertices.end(), {1.5f * i - 7.0f, bump(random), 1.5f * j + 3.0f});
    for (int j = 0; j < kAlong; ++j) {
        for (int i = 0; i < kAcross; ++i) {
            const int a = j * (kAcross + 1) + i, b = a + 1, c = a + kAcross + 1, d = c + 1;
            s.indices.insert(s.indices.end(), {a, c, d, a, d, b});
        }
    }
    s.order.resize(s.indices.size() / 3);
    std::iota(s.order.begin(), s.order.end(), 0);
    std::shuffle(s.order.begin(), s.order.end(), random);
    return s;
}

bool overlaps(const Sheet& s, int t, const Vec3& lo, const Vec3& hi) {
    Vec3 tlo(1e30f), thi(-1e30f);
    for (int k = 0; k < 3; ++k) {
        const float* v = &s.vertices[static_cast<size_t>(s.indices[static_cast<size_t>(3 * t + k)]) * 3];
        tlo = glm::min(tlo, Vec3(v[0], v[1], v[2]));
        thi = glm::max(thi, Vec3(v[0], v[1], v[2]));
    }
    return glm::all(glm::lessThanEqual(tlo, hi)) && glm::all(glm::greaterThanEqual(thi, lo));
}

TEST(TriangleGrid, HandsOutWhatAFullWalkWouldInTheGivenOrder) {
    std::mt19937 random(7);
    const Sheet sheet = bumpySheet(random);
    const TriangleGrid grid(sheet.vertices, sheet.indices, sheet.order);
    std::uniform_real_distribution<float> x(-9.0f, 24.0f), z(1.0f, 26.0f), size(0.0f, 1.2f);
    int handedOut = 0;
    for (int n = 0; n < 500; ++n) {
        // Short rays' boxes, many across cell edges, some off the sheet.
        const Vec3 lo(x(random), -1.0f, z(random));
        const Vec3 hi = lo + Vec3(size(random), 1.5f, size(random));
        std::vector<int> expected;
        for (int t : sheet.order)
            if (overlaps(sheet, t, lo, hi)) expected.push_back(t);
        std::vector<int> got;
        ASSERT_TRUE(grid.forEachNear(lo, hi, [&](int t) { got.push_back(t); }));
        EXPECT_EQ(got, expected) << "box at " << lo.x << ", " << lo.z;
        handedOut += static_cast<int>(got.size());
    }
    EXPECT_GT(handedOut, 500);

    int calls = 0;
    EXPECT_FALSE(grid.forEachNear(Vec3(0, -1, 5), Vec3(3.0f * grid.cellSize(), 1, 6), [&](int) { ++calls; }))
        << "a box three cells wide is left to the mesh's tree";
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace skid
