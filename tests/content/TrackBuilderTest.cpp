#include <gtest/gtest.h>

#include "ai/AI_Path.h"
#include "ai/Node_Speed_Info.h"
#include "content/TrackBuilder.h"
#include "content/TrackLoader.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "TrackFixture.h"

namespace skid {
namespace {

struct BuiltFixture : ::testing::Test {
    Engine engine;
    PhysicsWorld* world = &engine.addSystem<PhysicsWorld>();
    TrackData track = TrackLoader::parse(test::smallTrack(), "tracks/test.json").value();

    BuiltTrack build(bool reversed = false) {
        TrackBuildOptions options;
        options.reversed = reversed;
        BuiltTrack built = TrackBuilder::build(engine, track, options);
        engine.flushLifecycle();
        world->sync();
        return built;
    }
};

// The race code reads node indices back from names and counts every active object below the
// path root as a node, so names, order and the absence of grandchildren all matter.
TEST_F(BuiltFixture, NodesAreNamedInOrderEachWithItsOwnPathTrigger) {
    const BuiltTrack built = build();
    ASSERT_EQ(built.nodes.size(), static_cast<size_t>(TrackLoader::nodeCount(track)));
    ASSERT_EQ(built.path->nodes, built.nodes);
    const auto& children = built.pathRoot->transform().children();
    ASSERT_EQ(children.size(), built.nodes.size());
    for (size_t k = 0; k < built.nodes.size(); ++k) {
        GameObject& node = *built.nodes[k];
        EXPECT_EQ(&children[k]->gameObject(), &node);
        EXPECT_EQ(node.name(), "Node_" + std::to_string(k));
        EXPECT_EQ(AI_Path::indexFromName(node.name()), static_cast<int>(k));
        EXPECT_EQ(node.transform().childCount(), 0);
        EXPECT_EQ(node.tag(), "Player_Path");
        auto* box = node.getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
    }
    // Rebuilding from the hierarchy, as the level tools do, gives back the same list.
    built.path->rebuildNodes();
    EXPECT_EQ(built.path->nodes, built.nodes);
}

TEST_F(BuiltFixture, ZonesCheckpointsAndFinishStandWhereTheFileSays) {
    const BuiltTrack forward = build();
    const auto* zone = forward.nodes[10]->getComponent<Node_Speed_Info>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->operation, Node_Speed_Info::typeOfSpeed::Decrease);
    EXPECT_FLOAT_EQ(zone->breakTime, 1.5f);
    EXPECT_EQ(forward.nodes[11]->getComponent<Node_Speed_Info>(), nullptr);
    ASSERT_EQ(forward.checkpoints.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(forward.checkpoints[i]->tag(), "Player_CP");
        const int node = track.checkpoints[i];
        EXPECT_LT(glm::length(forward.checkpoints[i]->transform().position() -
                              forward.nodes[static_cast<size_t>(node)]->transform().position()), 1e-3f);
    }
    EXPECT_EQ(forward.finish->tag(), "FinCheckpoint");
    EXPECT_LT(glm::length(forward.finish->transform().position() - forward.nodes[30]->transform().position()), 1e-3f);

    Engine other;
    TrackBuildOptions reversed;
    reversed.reversed = true;
    const BuiltTrack back = TrackBuilder::build(other, track, reversed);
    EXPECT_LT(glm::length(back.finish->transform().position() - back.nodes[1]->transform().position()), 1e-3f);
}

// A ray dropped onto the built road lands on a collider tagged with the surface of that run.
TEST_F(BuiltFixture, RoadCollidersCarryTheirSurfaceTag) {
    const BuiltTrack built = build();
    struct Probe {
        size_t node;
        const char* surface;
    };
    for (const Probe& p : std::vector<Probe>{{3, "street"}, {25, "dirt"}}) {
        SCOPED_TRACE(p.node);
        const Vec3 above = built.nodes[p.node]->transform().position() + Vec3(0, 5, 0);
        RaycastHit hit;
        ASSERT_TRUE(world->raycast(above, Vec3(0, -1, 0), 20.0f, kAllLayers, hit));
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->gameObject().tag(), p.surface);
        EXPECT_NEAR(hit.distance, 5.0f, 0.05f);
    }
}

TEST_F(BuiltFixture, ObstaclesAreHeldBodiesAndSceneryIsStatic) {
    track.obstacles.push_back(TrackProp{"barrel", 50.0f, 2.0f, Vec3(0.8f, 1.0f, 0.8f), 0.0f, 0.0f, 50.0f});
    track.scenery.push_back(TrackProp{"tree", 20.0f, -12.0f, Vec3(1.0f, 8.0f, 1.0f), 0.0f, 100.0f, 220.0f});
    const BuiltTrack built = build();
    ASSERT_EQ(built.props.size(), 4u);  // trees at 20, 120, 220 m, then the barrel
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(built.props[i]->tag(), "Scenery");
        EXPECT_EQ(built.props[i]->getComponent<Rigidbody>(), nullptr);
    }
    GameObject& barrel = *built.props[3];
    EXPECT_EQ(barrel.tag(), "Obstacle");
    const auto* body = barrel.getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    // It stands on the road surface, 2 m right of the centre.
    RaycastHit hit;
    ASSERT_TRUE(world->raycast(barrel.transform().position() + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 2.0f, kAllLayers, hit));
    EXPECT_NE(hit.collider->gameObject().tag(), "Obstacle");
    EXPECT_NEAR(hit.distance, 0.5f, 0.05f);
}

// Riders are reset 1 m above a node; a node inside a ramp would leave them stuck in it.
TEST_F(BuiltFixture, NodesOnARampStandOnItsTop) {
    track.ramps.push_back(TrackRamp{TrackRamp::Shape::Hump, 88.0f, 24.0f, 2.0f, 12.0f, 0.0f, "street"});
    const BuiltTrack built = build();
    const Vec3 onTop = built.nodes[10]->transform().position();  // about 99 m: near the crest
    EXPECT_NEAR(onTop.y - built.nodes[20]->transform().position().y, 2.0f, 0.1f);
    RaycastHit hit;
    ASSERT_TRUE(world->raycast(onTop + Vec3(0, 1, 0), Vec3(0, -1, 0), 5.0f, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 0.1f);
}

} // namespace
} // namespace skid
