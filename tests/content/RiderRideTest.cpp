#include <gtest/gtest.h>

#include "ai/AI_Movement.h"
#include "content/ComputerRiderBuilder.h"
#include "content/RiderRoster.h"
#include "content/TrackBuilder.h"
#include "content/TrackLoader.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeDescription.h"
#include "TrackFixture.h"

namespace skid {
namespace {

// The whole chain with nothing stubbed: a built track with real colliders, a real bike from
// its data file and a rider from the shipped roster ride the short S-road to its end node.
TEST(RiderRide, ComputerRiderFinishesAShortRoadOnARealBike) {
    const TrackData track = TrackLoader::parse(test::smallTrack(), "tracks/test.json").value();
    const auto roster = RiderRoster::loadFile(SKID_ASSETS_DIR "/data/ai/riders.json");
    const auto bike = loadBikeDescription(SKID_ASSETS_DIR "/data/bikes/sport.json");
    ASSERT_TRUE(roster.ok());
    ASSERT_TRUE(bike.ok()) << bike.error;

    Engine engine;
    engine.log().setEcho(false);
    engine.log().startCapture();
    engine.addSystem<PhysicsWorld>();
    const BuiltTrack built = TrackBuilder::build(engine, track);
    const ComputerRider made = ComputerRiderBuilder::build(engine, *bike.description, roster.value().riders.back(),
                                                           *built.path, track.startNode, track.endNode, true);
    AI_Movement& rider = *made.movement;
    EXPECT_TRUE(made.bike->isAIControlled);
    EXPECT_FALSE(made.bike->activeControl);

    for (int frame = 0; frame < 60 * 90 && !rider.completedRace; ++frame) engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(rider.completedRace) << "stopped at node " << rider.currentIndex;
    EXPECT_EQ(rider.currentIndex, track.endNode);
    EXPECT_LE(engine.log().count("We resetted AI coz it was stuck at a point too long!"), 2);
    EXPECT_GT(rider.maxAllowedSpeed, 0.0f);
}

} // namespace
} // namespace skid
