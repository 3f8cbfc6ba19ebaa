#include <gtest/gtest.h>

#include <cmath>

#include "content/NodePathLayout.h"
#include "content/TrackGeometry.h"
#include "content/TrackLoader.h"
#include "TrackFixture.h"

namespace skid {
namespace {

TrackData load(const nlohmann::json& doc) {
    auto result = TrackLoader::parse(doc, "tracks/test.json");
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message());
    return result.value();
}

Vec3 faceNormal(const TrackMesh& m, size_t tri) {
    const Vec3& a = m.positions[m.indices[3 * tri]];
    const Vec3& b = m.positions[m.indices[3 * tri + 1]];
    const Vec3& c = m.positions[m.indices[3 * tri + 2]];
    return glm::normalize(glm::cross(b - a, c - a));
}

// Every triangle of every piece must face the way its vertex normals say: up for the road,
// the verges and the ramp's top, towards the road for walls. A flipped winding shows here
// before it shows as a road that bikes fall through or that renders inside out.
TEST(TrackGeometry, TrianglesFaceTheirNormals) {
    auto doc = test::smallTrack();
    doc["walls"] = {{{"from", 20}, {"to", 200}, {"side", "both"}}};
    doc["ramps"] = {{{"at", 100}, {"length", 10}, {"height", 2}}};
    const TrackData track = load(doc);
    const TrackGeometry g(track);
    const auto pieces = g.all();
    ASSERT_FALSE(pieces.empty());
    for (const TrackMesh& m : pieces) {
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
        for (size_t t = 0; t < m.triangleCount(); ++t) {
            const Vec3 n = faceNormal(m, t);
            const Vec3 stored = m.normals[m.indices[3 * t]];
            EXPECT_GT(glm::dot(n, stored), 0.9f) << "piece " << static_cast<int>(m.part) << " triangle " << t;
            if (m.part == TrackMesh::Part::Road || m.part == TrackMesh::Part::Verge) {
                EXPECT_GT(n.y, 0.9f);
            }
        }
    }
    for (const TrackMesh& m : g.walls()) {
        // Wall fronts look back towards the centre line (v is the distance along / 10).
        const Vec3& foot = m.positions[0];
        const CentreSample near = g.centreLine().at(10.0f * m.uvs[0].y);
        EXPECT_GT(glm::dot(m.normals[0], near.position - foot), 0.0f);
    }
}

TEST(TrackGeometry, RoadFollowsWidthBankingAndSurfaceRuns) {
    auto doc = test::smallTrack();
    doc["points"][1]["banking"] = 10.0;
    const TrackData track = load(doc);
    const TrackGeometry g(track);
    const auto runs = g.roadRuns();
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs.front().surface, "street");
    EXPECT_EQ(runs.back().surface, "dirt");
    int surfaceChanges = 0;
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        SCOPED_TRACE(i);
        // Pieces meet without a gap: the last cross-section of one is the first of the next.
        EXPECT_EQ(runs[i].positions[runs[i].positions.size() - 2], runs[i + 1].positions[0]);
        if (runs[i].surface != runs[i + 1].surface) ++surfaceChanges;
    }
    EXPECT_EQ(surfaceChanges, 1);
    for (const TrackMesh& m : runs)
        EXPECT_LE(10.0f * (m.uvs.back().y - m.uvs.front().y), TrackGeometry::kPieceLength + 1e-3f);

    const auto& samples = g.centreLine().samples();
    for (size_t i = 0; i < samples.size(); i += 7) {
        const CentreSample& s = samples[i];
        const Vec3 left = s.position - CentreLine::acrossRoad(s) * (0.5f * s.width);
        const Vec3 right = s.position + CentreLine::acrossRoad(s) * (0.5f * s.width);
        EXPECT_NEAR(glm::length(right - left), s.width, 1e-3f);
        // Positive banking lifts the right edge by width * sin(banking).
        EXPECT_NEAR(right.y - left.y, s.width * std::sin(s.banking * kDegToRad), 1e-3f);
    }
    EXPECT_NEAR(g.centreLine().at(60.0f).banking, 10.0f, 4.0f);
}

// A wedge peaks at its lip and ends in a wall; a hump peaks halfway and is level at both
// ends, so it can be ridden from either side.
TEST(TrackGeometry, RampsPeakWhereTheirShapeSays) {
    struct Case {
        const char* shape;
        float peakAt;  // m along the ramp
        bool backFace;
    };
    for (const Case& c : std::vector<Case>{{"wedge", 10.0f, true}, {"hump", 5.0f, false}}) {
        SCOPED_TRACE(c.shape);
        auto doc = test::smallTrack();
        doc["ramps"] = {{{"at", 100}, {"length", 10}, {"height", 2}, {"shape", c.shape}}};
        const TrackGeometry g(load(doc));
        const auto ramps = g.ramps();
        ASSERT_EQ(ramps.size(), 1u);
        const TrackMesh& m = ramps[0];
        size_t top = 0;
        for (size_t i = 0; i < m.positions.size(); ++i)
            if (m.positions[i].y > m.positions[top].y) top = i;
        const Vec3 road = g.surfacePoint(100.0f + c.peakAt, 0.0f);
        EXPECT_NEAR(m.positions[top].y - road.y, 2.0f, 0.05f);
        const CentreSample peak = g.centreLine().at(100.0f + c.peakAt);
        EXPECT_NEAR(glm::dot(m.positions[top] - road, peak.forward), 0.0f, 0.6f);
        bool facesForward = false;
        for (const Vec3& n : m.normals) facesForward |= glm::dot(n, peak.forward) > 0.99f;
        EXPECT_EQ(facesForward, c.backFace);
    }
}

struct LayoutCase {
    const char* what;
    bool closed;
    float spacing;
};

TEST(NodePathLayout, EvenSpacingFromFirstToLastPoint) {
    const std::vector<LayoutCase> cases = {{"open, 10 m", false, 10.0f}, {"open, 14 m", false, 14.0f},
                                           {"loop, 10 m", true, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = c.closed ? test::smallLoop() : test::smallTrack();
        doc["nodeSpacing"] = c.spacing;
        doc["endNode"] = 20;
        doc["zones"] = nlohmann::json::array();
        const TrackData track = load(doc);
        const CentreLine line(track, track.sampleSpacing);
        const auto nodes = layoutPathNodes(line, c.spacing);
        ASSERT_GE(nodes.size(), 10u);
        EXPECT_NEAR(glm::length(nodes.front().position - Vec3(0, 0, 0)), 0.0f, 1e-3f);
        for (size_t k = 1; k < nodes.size(); ++k) {
            const float gap = nodes[k].distance - nodes[k - 1].distance;
            EXPECT_NEAR(gap, c.spacing, 0.5f * c.spacing * 0.2f);
            EXPECT_GT(glm::dot(nodes[k].position - nodes[k - 1].position, nodes[k].forward), 0.0f);
        }
        const Vec3 lastPoint(50, 0, 330);
        if (c.closed) {
            EXPECT_GT(line.length() - nodes.back().distance, 0.5f * c.spacing);  // node 0 is not repeated
        } else {
            EXPECT_NEAR(glm::length(nodes.back().position - lastPoint), 0.0f, 1e-2f);
        }
    }
}

} // namespace
} // namespace skid
