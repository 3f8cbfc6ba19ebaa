/*
 * Builds the fixture track with visuals installed and checks the objects that come out. Track
 * pieces are compared with their own colliders and with each other's materials; props are checked
 * by the lowest point of their mesh.
 */
#include <gtest/gtest.h>

#include "content/TrackBuilder.h"
#include "content/TrackLoader.h"
#include "content/TrackVisuals.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "TrackFixture.h"

namespace skid {
namespace {

// Every collider piece gets a render mesh of the same triangles, every prop a primitive
// standing on the ground, and pieces of one surface share one material.
TEST(TrackVisuals, EveryPieceAndPropIsDrawnWithItsSurfaceMaterial) {
    auto doc = test::smallTrack();
    // Props stand at 10, 60, 110, 160, 210 and 260 m; the next would be at 310, past the 300 m
    // limit, so six are expected below.
    doc["scenery"] = {{{"kind", "tree"}, {"at", 10}, {"offset", -9}, {"size", {1, 6, 1}}, {"every", 50}, {"until", 300}}};
    const TrackData track = TrackLoader::parse(doc, "tracks/test.json").value();
    Engine engine;
    TrackVisuals visuals;
    TrackBuildOptions options;
    // The options are the one link between the visuals and the builder, so this must come before
    // build.
    visuals.install(options);
    const BuiltTrack built = TrackBuilder::build(engine, track, options);
    ASSERT_FALSE(built.surfaces.empty());
    std::map<std::string, const Material*> bySurface;
    for (GameObject* piece : built.surfaces) {
        const auto* renderer = piece->getComponent<MeshRenderer>();
        const auto* collider = piece->getComponent<MeshCollider>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(renderer->mesh->triangles(), collider->indices());
        EXPECT_TRUE(renderer->mesh->valid());
        // A tag seen before keeps its first material, and comparing pointers demands the same
        // shared object, not an equal copy.
        auto [it, fresh] = bySurface.emplace(piece->tag(), renderer->material.get());
        if (!fresh) {
            EXPECT_EQ(it->second, renderer->material.get()) << piece->tag();
        }
    }
    ASSERT_EQ(built.props.size(), 6u);
    for (GameObject* prop : built.props) {
        const auto* renderer = prop->getComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        float lowest = 1e9f;
        // Mesh coordinates, without the prop's transform: the base must lie at y = 0.
        for (const Vec3& p : renderer->mesh->positions()) lowest = std::min(lowest, p.y);
        EXPECT_NEAR(lowest, 0.0f, 1e-4f);
    }
}

} // namespace
} // namespace skid
