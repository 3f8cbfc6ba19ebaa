#include <gtest/gtest.h>

#include <algorithm>

#include "ai/AI_Movement.h"
#include "ai/AI_Path.h"
#include "content/ComputerRiderBuilder.h"
#include "content/RiderRoster.h"
#include "content/TrackBuilder.h"
#include "content/TrackLoader.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/GridSlot.h"
#include "tests/support/TestAssets.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeDescription.h"
#include "TrackFixture.h"

namespace skid {
namespace {

// The whole chain with nothing stubbed: a built track with real colliders, a real bike from
// its data file and a rider from the shipped roster, on the short S-road.
class RiderRide : public ::testing::Test {
protected:
    RiderRide() : world(engine.addSystem<PhysicsWorld>()) {
        engine.log().setEcho(false);
        engine.log().startCapture();
    }

    ComputerRider buildRider(bool waitBeforeStart) {
        const auto roster = RiderRoster::loadFile(test::assetPath("data/ai/riders.json"));
        const auto bike = loadBikeDescription(test::assetPath("data/bikes/sport.json"));
        EXPECT_TRUE(roster.ok());
        EXPECT_TRUE(bike.ok()) << (bike.ok() ? "" : bike.error().message());
        if (!roster.ok() || !bike.ok()) return {};
        built = TrackBuilder::build(engine, track);
        return ComputerRiderBuilder::build(engine, bike.value(), roster.value().riders.back(), *built.path,
                                           track.startNode, track.endNode, waitBeforeStart);
    }

    const TrackData track = TrackLoader::parse(test::smallTrack(), "tracks/test.json").value();
    Engine engine;
    PhysicsWorld& world;
    BuiltTrack built;
};

TEST_F(RiderRide, ComputerRiderFinishesAShortRoadOnARealBike) {
    const ComputerRider made = buildRider(true);
    ASSERT_NE(made.movement, nullptr);
    AI_Movement& rider = *made.movement;
    EXPECT_TRUE(made.bike->isAIControlled);
    EXPECT_FALSE(made.bike->activeControl);

    for (int frame = 0; frame < 60 * 90 && !rider.completedRace(); ++frame) engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(rider.completedRace()) << "stopped at node " << rider.currentIndex();
    EXPECT_EQ(rider.currentIndex(), track.endNode + 1) << "one beyond the end node it reached";
    EXPECT_LE(engine.log().count("We resetted AI coz it was stuck at a point too long!"), 2);
    EXPECT_GT(rider.maxAllowedSpeed, 0.0f);
}

// A rider stepped back into the second grid row is set down on the road standing on its
// wheels. The driver stands it 1 m up and pitched at the next node; stepping back along that
// pitch once lifted it 0.6 m, and the drop kicked it to speed 50 before the start.
TEST_F(RiderRide, GridSlotSetsTheBikeDownOnTheRoadAtRest) {
    const ComputerRider made = buildRider(false);
    ASSERT_NE(made.root, nullptr);
    GridSlot& slot = made.root->addComponent<GridSlot>();
    slot.right = 2.2f;
    slot.back = 6.0f;
    engine.frame(1.0f / 60.0f);  // first run: the driver places the bike, then the slot moves it

    const Transform& t = made.root->transform();
    const Vec3 node = built.path->nodes[static_cast<size_t>(track.startNode)]->transform().position();
    const Vec3 next = built.path->nodes[static_cast<size_t>(track.startNode + 1)]->transform().position();
    const Vec3 ahead = glm::normalize(Vec3(next.x - node.x, 0.0f, next.z - node.z));
    const Vec3 offset = t.position() - node;
    EXPECT_NEAR(glm::dot(offset, ahead), -6.0f, 0.05f) << "back along the level road";
    EXPECT_NEAR(glm::dot(offset, glm::cross(Vec3(0, 1, 0), ahead)), 2.2f, 0.05f) << "to the right";
    EXPECT_NEAR(eulerAngles(t.rotation()).x, 0.0f, 0.5f) << "standing level, not pitched at the node";
    const auto rest = GridSlot::restHeight(*made.root, glm::length(world.gravity()));
    ASSERT_TRUE(rest.has_value());
    EXPECT_NEAR(t.position().y - node.y, *rest, 0.005f);

    const float placed = t.position().y;
    // Any fresh bike dips about 5 cm in its first steps (speed about 4); the drop from 0.6 m
    // reached speed 50.
    float fastest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        engine.frame(1.0f / 60.0f);
        fastest = std::max(fastest, made.bike->speed);
    }
    EXPECT_LT(fastest, 8.0f) << "a landing kick";
    EXPECT_NEAR(t.position().y, placed, 0.01f) << "the springs settle elsewhere than where the slot put the bike";
}

} // namespace
} // namespace skid
