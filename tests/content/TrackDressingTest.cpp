// The chevrons on every shipped ramp and hump point the way the race runs, in a reversed race
// too: read from the dressed ramps' meshes and materials against the order of the race's nodes.
#include <gtest/gtest.h>

#include "content/TerrainShape.h"
#include "content/TrackBuilder.h"
#include "content/TrackDressing.h"
#include "content/TrackLoader.h"
#include "content/TrackVisuals.h"
#include "content/TrackWorldLoader.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "ShippedTracks.h"

namespace skid {
namespace {

// Where a ramp's chevrons point on the ground: across its top, from the texture's lowest v to
// its highest as the material scales it (the chevron's tip is towards +v).
Vec3 chevronPoint(const MeshRenderer& ramp) {
    const Mesh& mesh = *ramp.mesh;
    const float scale = ramp.material->uvScale;
    float lo = 1e30f, hi = -1e30f;
    Vec3 atLo(0.0f), atHi(0.0f);
    for (size_t i = 0; i < mesh.positions().size(); ++i) {
        if (mesh.normals()[i].y < 0.5f) continue;  // the sides and the back face
        const float v = mesh.uvs()[i].y * scale;
        const Vec3 p = ramp.transform().transformPoint(mesh.positions()[i]);
        if (v < lo) lo = v, atLo = p;
        if (v > hi) hi = v, atHi = p;
    }
    Vec3 d = atHi - atLo;
    d.y = 0.0f;
    return d;
}

// The way the race runs at `p`: from the nearest node towards the next one the riders take.
Vec3 raceWay(const BuiltTrack& built, const Vec3& p, bool reversed) {
    const int n = static_cast<int>(built.nodes.size());
    int nearest = 0;
    float best = 1e30f;
    for (int i = 0; i < n; ++i) {
        const float d = glm::length(built.nodes[static_cast<size_t>(i)]->transform().position() - p);
        if (d < best) best = d, nearest = i;
    }
    const int step = reversed ? -1 : 1;
    // At the last node of the race look back from it instead.
    const int a = nearest + step >= 0 && nearest + step < n ? nearest : nearest - step;
    Vec3 d = built.nodes[static_cast<size_t>(a + step)]->transform().position() -
             built.nodes[static_cast<size_t>(a)]->transform().position();
    d.y = 0.0f;
    return d;
}

TEST(TrackDressing, RampChevronsPointTheWayTheRaceRunsInBothDirections) {
    int checked = 0, reversedChecked = 0;
    for (const std::string& file : test::shippedTrackFiles()) {
        auto track = TrackLoader::loadFile(file);
        auto world = TrackWorldLoader::forTrack(file);
        ASSERT_TRUE(track.ok() && world.ok()) << file;
        if (track.value().ramps.empty()) continue;
        for (bool reversed : {false, true}) {
            if (reversed && !track.value().reversible) continue;
            Engine engine;
            TrackVisuals visuals;
            TrackBuildOptions options;
            options.reversed = reversed;
            visuals.install(options);
            const BuiltTrack built = TrackBuilder::build(engine, track.value(), options);
            const CentreLine line(track.value(), track.value().sampleSpacing);
            const TerrainShape shape(track.value(), line, world.value());
            TrackDressing::dress(engine, world.value(), shape.roads(), built, reversed);
            for (GameObject* piece : built.surfaces) {
                if (piece->name().rfind("Ramp", 0) != 0) continue;
                const auto* ramp = piece->getComponent<MeshRenderer>();
                ASSERT_TRUE(ramp && ramp->material && ramp->material->texture) << file;
                const Vec3 point = chevronPoint(*ramp);
                const Vec3 way = raceWay(built, ramp->transform().transformPoint(ramp->mesh->positions().front()), reversed);
                EXPECT_GT(glm::dot(glm::normalize(point), glm::normalize(way)), 0.7f)
                    << track.value().name << (reversed ? " reversed" : "") << ": the chevrons on " << piece->name()
                    << " point against the riders";
                ++checked;
                reversedChecked += reversed;
            }
        }
    }
    EXPECT_GT(checked, 0) << "no shipped ramp";
    EXPECT_GT(reversedChecked, 0) << "no shipped ramp on a reversible track";
}

} // namespace
} // namespace skid
