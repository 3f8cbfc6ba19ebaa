/*
 * Checks the geometry that the mesh builders produce and the bookkeeping of the mesh that holds
 * it. Built shapes are measured from their own arrays: winding against normals, reach from the
 * origin, and the width and texture coordinates of a road. The mesh tests then cover merging,
 * releasing arrays, the version number that tells when an upload is due, and what makes a mesh
 * invalid.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace skid {
namespace {

// Every triangle must wind so that its front faces where its normals point: a fault here
// makes the renderer cull the outside of a shape and show its inside.
void expectWindingMatchesNormals(const Mesh& m, const std::string& name) {
    // These two stop only this helper; the calling test goes on with its own checks. Without the
    // second one, an empty mesh would pass with no wrong triangles.
    ASSERT_TRUE(m.valid()) << name;
    ASSERT_GT(m.triangleCount(), 0u) << name;
    int wrong = 0;
    for (size_t i = 0; i < m.triangles().size(); i += 3) {
        const uint32_t a = m.triangles()[i], b = m.triangles()[i + 1], c = m.triangles()[i + 2];
        // The cross product points to the side from which a, b and c run counter-clockwise, and
        // its length is twice the triangle's area.
        const Vec3 face = glm::cross(m.positions()[b] - m.positions()[a], m.positions()[c] - m.positions()[a]);
        if (glm::length(face) < 1e-6f) continue;  // collapsed triangles at the sphere poles
        // Only the sign of the dot product matters, so the sum is not normalised.
        const Vec3 n = m.normals()[a] + m.normals()[b] + m.normals()[c];
        if (glm::dot(face, n) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name;
}

TEST(MeshBuilder, PrimitivesAreClosedOutwardAndSized) {
    struct Case {
        const char* name;
        std::function<Mesh()> make;
        // The furthest reach from the origin along each axis. The torus has radius 1 and a tube of
        // 0.25, so it reaches 1.25 in x and y but only 0.25 in z.
        Vec3 halfExtent;
        bool closed;
    };
    const std::vector<Case> cases = {
        {"box", [] { return MeshBuilder::box({2, 4, 6}); }, {1, 2, 3}, true},
        {"cylinder", [] { return MeshBuilder::cylinder(0.5f, 2, 16); }, {0.5f, 1, 0.5f}, true},
        {"sphere", [] { return MeshBuilder::sphere(1.5f, 16, 8); }, {1.5f, 1.5f, 1.5f}, true},
        {"torus", [] { return MeshBuilder::torus(1, 0.25f, 16, 8); }, {1.25f, 1.25f, 0.25f}, true},
        {"cone", [] { return MeshBuilder::cone(0.5f, 2, 12); }, {0.5f, 1, 0.5f}, true},
        {"plane", [] { return MeshBuilder::plane(4, 2); }, {2, 0, 1}, false},
        {"quad", [] { return MeshBuilder::quad(4, 2); }, {2, 1, 0}, false},
    };
    for (const Case& c : cases) {
        const Mesh m = c.make();
        expectWindingMatchesNormals(m, c.name);
        Vec3 hi(-1e9f);
        for (const Vec3& p : m.positions()) hi = glm::max(hi, glm::abs(p));
        EXPECT_NEAR(hi.x, c.halfExtent.x, 1e-3f) << c.name;
        EXPECT_NEAR(hi.y, c.halfExtent.y, 1e-3f) << c.name;
        EXPECT_NEAR(hi.z, c.halfExtent.z, 1e-3f) << c.name;
        // In a closed shape around the origin, an outward normal never points back towards the
        // centre. The flat shapes skip the loop because the flag is part of its condition.
        for (size_t i = 0; i < m.vertexCount() && c.closed; ++i) {
            if (std::string(c.name) == "torus") break;  // its normals point away from the tube
            EXPECT_GE(glm::dot(m.normals()[i], m.positions()[i]), -1e-4f) << c.name << " normal points inwards";
        }
    }
}

TEST(MeshBuilder, RoadStripFollowsThePathAtItsWidth) {
    const std::vector<Vec3> path = {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}};
    const Mesh m = MeshBuilder::roadStrip(path, 8.0f, 5.0f);
    expectWindingMatchesNormals(m, "road");
    // Two vertices for each of the three path points, and two triangles for each of the two
    // stretches between them.
    ASSERT_EQ(m.vertexCount(), 6u);
    EXPECT_EQ(m.triangleCount(), 4u);
    for (size_t i = 0; i < path.size(); ++i) {
        // Vertices come in pairs along the path, left then right, so point i owns 2i and 2i + 1
        // and lies midway between them.
        const Vec3 l = m.positions()[2 * i], r = m.positions()[2 * i + 1];
        EXPECT_NEAR(glm::length(r - l), 8.0f, 1e-4f);
        EXPECT_NEAR(glm::length((l + r) * 0.5f - path[i]), 0.0f, 1e-4f);
    }
    EXPECT_GT(m.positions()[1].x, m.positions()[0].x) << "second vertex is on the right";
    // Vertex 2 is the left one of the second point, 10 metres along; with 5 metres per unit of v
    // that gives 2.
    EXPECT_NEAR(m.uvs()[2].y, 2.0f, 1e-4f) << "v counts uvLength metres";
    // A single point has no direction to follow, so the strip comes out empty.
    EXPECT_EQ(MeshBuilder::roadStrip({{0, 0, 0}}, 8.0f).vertexCount(), 0u);
}

TEST(Mesh, AppendOffsetsIndicesAndKeepsArraysAligned) {
    Mesh merged = MeshBuilder::box({1, 1, 1});
    // This mesh has positions and triangles but no normals or texture coordinates, unlike the box,
    // so appending it must still leave a valid mesh.
    Mesh bare;
    bare.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    bare.setTriangles({0, 2, 1});
    merged.append(bare, glm::translate(Mat4(1.0f), Vec3(5, 0, 0)));
    EXPECT_TRUE(merged.valid());
    // The box has 24 vertices, four for each face, so the three new ones make 27. The last index,
    // 1, moves up by 24 to 25, and the last position is shifted by 5 in x.
    EXPECT_EQ(merged.vertexCount(), 27u);
    EXPECT_EQ(merged.triangles().back(), 25u);
    EXPECT_EQ(merged.positions()[26], Vec3(5, 1, 0));
    EXPECT_NEAR(merged.boundsRadius(), glm::length(Vec3(5.5f, 1.0f, 0.5f) - merged.boundsCenter()), 0.6f);

    const uint64_t before = merged.version();
    merged.clear();
    EXPECT_GT(merged.version(), before) << "a cleared mesh must be uploaded again";
    // Index 3 is one past the last of three vertices.
    bare.setTriangles({0, 1, 3});
    EXPECT_FALSE(bare.valid());
}

// A mesh lets its arrays go only when it asks to, keeps what is read without them (bounds,
// counts, version), and is whole again once given new arrays.
TEST(Mesh, ReleasesItsArraysOnlyWhenAskedAndKeepsBoundsAndCounts) {
    Mesh kept = MeshBuilder::box({2, 2, 2});
    // Without releaseAfterUpload the call does nothing.
    kept.releaseData();
    EXPECT_FALSE(kept.released());
    EXPECT_EQ(kept.positions().size(), kept.vertexCount());

    Mesh m = MeshBuilder::box({2, 4, 2});
    m.releaseAfterUpload = true;
    // Taken before the release, since afterwards the arrays are empty and the mesh has to answer
    // from what it remembered.
    const size_t vertices = m.vertexCount(), triangles = m.triangleCount();
    const float radius = m.boundsRadius();
    const uint64_t version = m.version();
    m.releaseData();
    EXPECT_TRUE(m.released());
    EXPECT_TRUE(m.positions().empty());
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_EQ(m.vertexCount(), vertices);
    EXPECT_EQ(m.triangleCount(), triangles);
    EXPECT_FLOAT_EQ(m.boundsRadius(), radius);
    EXPECT_EQ(m.version(), version) << "the GPU copy stays current";

    const Mesh small = MeshBuilder::box({1, 1, 1});
    m.assign(small.positions(), small.normals(), {}, {}, small.uvs(), small.triangles());
    EXPECT_FALSE(m.released());
    EXPECT_EQ(m.vertexCount(), small.vertexCount());
    // New data must raise the version, or the copy on the GPU would still count as current.
    EXPECT_GT(m.version(), version);
}

TEST(Mesh, NotValidWithAVertexValueThatIsNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(Mesh&)> spoil;
    };
    // Each replacement array has three entries, one for each vertex, so the check can fail only
    // because of the non-finite value and not because of a wrong length.
    const std::vector<Case> cases = {
        {"position", [&](Mesh& m) { m.setPositions({{0, 0, 0}, {1, nan, 0}, {0, 1, 0}}); }},
        {"normal", [&](Mesh& m) { m.setNormals({{0, 1, 0}, {0, 1, 0}, {0, inf, 0}}); }},
        {"tangent", [&](Mesh& m) { m.setTangents({{1, 0, 0, 1}, {nan, 0, 0, 1}, {1, 0, 0, 1}}); }},
        {"colour", [&](Mesh& m) { m.setColors({{0, 0, 0, nan}, {0, 0, 0, 1}, {0, 0, 0, 1}}); }},
        {"uv", [&](Mesh& m) { m.setUvs({{0, 0}, {1, -inf}, {0, 1}}); }},
    };
    for (const Case& c : cases) {
        Mesh m;
        m.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        m.setTriangles({0, 2, 1});
        // Proves that the triangle was sound beforehand, so the spoiled array is what makes it
        // invalid.
        ASSERT_TRUE(m.valid());
        c.spoil(m);
        EXPECT_FALSE(m.valid()) << c.name;
    }
}

} // namespace
} // namespace skid
