// The land, its props and the boundary round the shipped tracks, and round a hairpin made to
// catch the boundary standing on the road: nothing floats, nothing pokes through the road,
// the land runs on past the fog, and no boundary stone stands where a bike may ride.
#include <gtest/gtest.h>

#include <cmath>

#include "content/PropScatter.h"
#include "content/TerrainMesher.h"
#include "content/TerrainShape.h"
#include "content/TrackLoader.h"
#include "content/TrackWorldLoader.h"
#include "content/WorldBoundary.h"
#include "ShippedTracks.h"
#include "TrackFixture.h"

namespace skid {
namespace {

// A shipped track with its world and the shapes made from them.
struct Shipped {
    TrackData track;
    std::unique_ptr<TrackWorld> world;  // held apart: the shapes keep references to it and the line
    std::unique_ptr<CentreLine> line;
    std::unique_ptr<TerrainShape> shape;
};

std::vector<Shipped> shippedTracks() {
    std::vector<Shipped> out;
    for (const std::string& file : test::shippedTrackFiles()) {
        auto track = TrackLoader::loadFile(file);
        auto world = TrackWorldLoader::forTrack(file);
        EXPECT_TRUE(track.ok() && world.ok()) << file;
        if (!track.ok() || !world.ok()) continue;
        Shipped s{track.value(), std::make_unique<TrackWorld>(world.value()), nullptr, nullptr};
        s.line = std::make_unique<CentreLine>(s.track, s.track.sampleSpacing);
        s.shape = std::make_unique<TerrainShape>(s.track, *s.line, *s.world);
        out.push_back(std::move(s));
    }
    return out;
}

TEST(TrackWorld, LandLiesUnderTheRoadAndMeetsTheVergesOuterEdge) {
    for (const Shipped& t : shippedTracks()) {
        const TerrainShape& land = *t.shape;
        for (float d = 0.0f; d < t.line->length(); d += 5.0f) {
            const CentreSample s = t.line->at(d);
            for (float across = -0.5f * s.width; across <= 0.5f * s.width; across += 1.0f) {
                const Vec3 road = s.position + CentreLine::acrossRoad(s) * across;
                ASSERT_LT(land.height(road.x, road.z), road.y - 0.1f)
                    << t.track.name << ": land shows through the road at " << d << " m, " << across << " m across";
            }
            for (float side : {-1.0f, 1.0f}) {
                // Half a metre past the verge's outer edge the land has the edge's height.
                const Vec3 out = s.position + s.right * (side * (land.edgeOffset(s) * std::cos(s.banking * kDegToRad) + 0.5f));
                const TerrainSample ground = land.sample(out.x, out.z);
                if (ground.beyond < 0.0f) continue;  // on another stretch's verge (inside a bend)
                EXPECT_NEAR(ground.height, land.edgeHeight(s, side), 0.4f)
                    << t.track.name << ": a step at the verge's edge at " << d << " m on side " << side;
            }
        }
    }
}

TEST(TrackWorld, PropsStandOnTheLandBeyondTheRiddenWorld) {
    for (const Shipped& t : shippedTracks()) {
        const auto props = PropScatter::scatter(*t.shape, -1e30f);
        EXPECT_GT(props.size(), static_cast<size_t>(t.line->length() / 20.0f)) << t.track.name << ": too sparse to notice";
        for (const ScatteredProp& p : props) {
            const Vec3& at = p.place.base;
            ASSERT_GE(p.beyond, 0.0f) << t.track.name << ": a " << p.place.kind << " stands where bikes ride";
            const float r = PropShapes::footprint(p.place.kind) * p.place.scale;
            for (const Vec2 d : {Vec2(0, 0), Vec2(r, 0), Vec2(-r, 0), Vec2(0, r), Vec2(0, -r)})
                ASSERT_LE(at.y, t.shape->height(at.x + d.x, at.z + d.y) + 1e-3f)
                    << t.track.name << ": a " << p.place.kind << " floats at " << at.x << ", " << at.z;
            EXPECT_GT(at.y, t.shape->height(at.x, at.z) - PropScatter::kSteepest * r - 0.5f)
                << t.track.name << ": a " << p.place.kind << " is buried";
        }
    }
}

// From anywhere on the road, land stands in every direction out to past the fog's end.
TEST(TrackWorld, LandRunsOnPastTheFogInEveryDirection) {
    for (const Shipped& t : shippedTracks()) {
        const auto pieces = TerrainMesher(*t.shape).layout();
        auto covered = [&](float x, float z) {
            return std::any_of(pieces.begin(), pieces.end(), [&](const TerrainPiece& p) {
                return x >= p.origin.x && x <= p.origin.x + TerrainMesher::kChunk && z >= p.origin.y &&
                       z <= p.origin.y + TerrainMesher::kChunk;
            });
        };
        for (float d = 0.0f; d < t.line->length(); d += 250.0f) {
            const Vec3 at = t.line->at(d).position;
            for (int k = 0; k < 16; ++k) {
                const float a = static_cast<float>(k) * kPi / 8.0f;
                const float reach = t.world->sky.fogEnd + 50.0f;
                ASSERT_TRUE(covered(at.x + std::sin(a) * reach, at.z + std::cos(a) * reach))
                    << t.track.name << ": an edge of the land in view from " << d << " m";
            }
        }
    }
}

// A hairpin tighter than the ridden world is wide: its inner edges meet, and the boundary
// must leave them out rather than stand on the other leg's road.
TEST(TrackWorld, BoundaryStonesStandOutsideTheRiddenWorldEvenInAHairpin) {
    nlohmann::json doc = test::smallTrack();
    // Two legs 20 m apart joined by a half turn of 10 m radius, points about 8 to 10 m apart
    // (a centre line through points spaced very unevenly wobbles); the ridden world reaches
    // 11 m out, so the inner edges of the legs overlap.
    nlohmann::json points = nlohmann::json::array();
    for (int z = 0; z <= 80; z += 10) points.push_back({{"pos", {0, z}}});
    for (float a : {45.0f, 90.0f, 135.0f})
        points.push_back({{"pos", {10.0f - 10.0f * std::cos(a * kDegToRad), 80.0f + 10.0f * std::sin(a * kDegToRad)}}});
    for (int z = 80; z >= 0; z -= 10) points.push_back({{"pos", {20, z}}});
    doc["points"] = points;
    doc["verge"] = {{"width", 6.0}};
    doc["zones"] = nlohmann::json::array();
    doc["checkpoints"] = nlohmann::json::array();
    doc["endNode"] = 17;
    const auto track = TrackLoader::parse(doc, "tracks/hairpin.json");
    ASSERT_TRUE(track.ok()) << track.error().message();
    const TrackWorld world;
    const CentreLine line(track.value(), 2.0f);
    const TerrainShape shape(track.value(), line, world);
    const auto stones = WorldBoundary::layout(shape);
    ASSERT_GT(stones.size(), 20u);
    for (const BoundaryStone& s : stones) {
        // The four corners of the stone's foot, pulled half a metre in along and across.
        for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
            const Vec3 local(c.x * (0.5f * s.size.x - 0.5f), 0.0f, c.y * (0.5f * s.size.z - 1.5f));
            const Vec3 p = s.centre + s.rotation * local;
            // Chords round the outside of so tight a turn cut a little into the verge, never more.
            EXPECT_GE(shape.sample(p.x, p.z).beyond, -0.75f) << "a stone stands on the road at " << p.x << ", " << p.z;
        }
    }
}

} // namespace
} // namespace skid
