#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AI_Bike_Settings.h"
#include "ai/AI_Movement.h"
#include "ai/AI_Path.h"
#include "ai/PathProgress.h"
#include "platform/core/Engine.h"
#include "race/RideTracker.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeFactory.h"

namespace skid {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A straight path of 50 nodes, 10 m apart along +Z, and the ride's tracker on it. Riders
// are moved by hand; a computer rider's bike does not run (no physics), only its driver.
struct TrackerFixture : ::testing::Test {
    Engine engine;
    AI_Path* path = nullptr;
    RideTracker* tracker = nullptr;

    TrackerFixture() {
        engine.log().setEcho(false);
        GameObject& root = engine.createObject("Path");
        path = &root.addComponent<AI_Path>();
        for (int k = 0; k < 50; ++k)
            engine.createObject("Node", &root.transform()).transform().setPosition(Vec3(0, 0, 10.0f * k));
        path->rebuildNodes();
    }
    void ride(int start, int end) {
        tracker = &engine.createObject("RideStatus").addComponent<RideTracker>();
        tracker->path = path;
        tracker->startIndex = start;
        tracker->endIndex = end;
    }
    GameObject& walker(const std::string& name, bool isPlayer) {
        GameObject& o = engine.createObject(name);
        tracker->addRider(o, isPlayer);
        return o;
    }
    AI_Movement& computerRider(int start, int end) {
        const BikeParts parts = BikeFactory::build(engine, BikeDescription{}, Vec3(50, 0, 0), Quat(1, 0, 0, 0), "Computer");
        parts.control->isAIControlled = true;
        parts.root->addComponent<AI_Bike_Settings>().difficultyLevels = {{"one", 1.0f, 2.0f, 1.0f, 1.0f, 1.0f}};
        auto& rider = parts.root->addComponent<AI_Movement>();
        rider.myPath = path;
        rider.startIndex = start;
        rider.endIndex = end;
        rider.fallDistance = 8.0f;
        tracker->addRider(*parts.root, false);
        engine.flushLifecycle();
        parts.control->setEnabled(false);
        return rider;
    }
    // Walks a rider from node `from` to the point `to` (in nodes along +Z), 2 m a frame.
    void walk(GameObject& o, float from, float to) {
        const float step = to > from ? 0.2f : -0.2f;
        for (float z = from; (to - z) * step > 0.0f; z += step) {
            o.transform().setPosition(Vec3(0, 1, 10.0f * z));
            engine.frame(kDt);
        }
        o.transform().setPosition(Vec3(0, 1, 10.0f * to));
        engine.frame(kDt);
    }
};

TEST_F(TrackerFixture, RidersComeHomeInOrderWithTheirOwnTimes) {
    struct Case {
        int start, end;
    };
    for (const Case& c : std::vector<Case>{{2, 12}, {12, 2}, {0, 49}, {49, 0}}) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
        ride(c.start, c.end);
        GameObject& player = walker("Player", true);
        GameObject& other = walker("Other", false);
        engine.frame(kDt);  // the tracker's clock starts
        const double start = engine.time().timeSinceLevelLoad();
        const float beyond = static_cast<float>(c.end) + (c.end < c.start ? -0.05f : 0.05f);
        walk(other, static_cast<float>(c.start), beyond);
        const double otherHome = engine.time().timeSinceLevelLoad() - start;
        EXPECT_FALSE(tracker->allFinished());
        EXPECT_FALSE(tracker->playerRaceTime().has_value());
        walk(player, static_cast<float>(c.start), beyond);
        EXPECT_TRUE(tracker->allFinished());

        const std::vector<RiderStatus> riders = tracker->riders();
        ASSERT_EQ(riders.size(), 2u);
        EXPECT_EQ(riders[0].place, 2);
        EXPECT_EQ(riders[1].place, 1);
        ASSERT_TRUE(riders[1].raceTime.has_value());
        EXPECT_NEAR(*riders[1].raceTime, otherHome, 1.5 * kDt);
        ASSERT_TRUE(riders[0].raceTime.has_value());
        EXPECT_GT(*riders[0].raceTime, *riders[1].raceTime);
        EXPECT_EQ(tracker->playerRaceTime(), riders[0].raceTime);
        for (const RiderStatus& r : riders) {
            EXPECT_TRUE(r.finished) << r.name;
            EXPECT_EQ(r.currentIndex, c.end + (c.end < c.start ? -1 : 1)) << r.name;
        }
        for (GameObject* o : {&player, &other, &tracker->gameObject()}) engine.destroy(*o);
        engine.frame(kDt);
    }
}

// A computer rider and the player level on the road count the same node both ways, so the
// standings rank the rider ahead (a level rider counts as ahead) in either direction. In a
// reversed race the rider once counted the node it had reached and the player the next one.
TEST_F(TrackerFixture, AComputerRiderLevelWithThePlayerCountsTheSameNode) {
    struct Case {
        int start, end;
        float between;  // both stand here, in nodes along +Z
        int next;
    };
    for (const Case& c : std::vector<Case>{{40, 5, 29.5f, 29}, {5, 40, 29.5f, 30}}) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
        ride(c.start, c.end);
        GameObject& player = walker("Player", true);
        AI_Movement& rider = computerRider(c.start, c.end);
        engine.frame(kDt);
        rider.startRacing = true;
        rider.gameObject().getComponent<BikeControl>()->speed = 100.0f;
        walk(rider.gameObject(), static_cast<float>(c.start), c.between);
        rider.transform().lookAt(Vec3(0, 1, 10.0f * (c.between + (c.end < c.start ? -1.0f : 1.0f))));
        engine.frame(kDt);
        walk(player, static_cast<float>(c.start), c.between);

        const std::vector<RiderStatus> riders = tracker->riders();
        ASSERT_EQ(riders.size(), 2u);
        EXPECT_EQ(riders[0].currentIndex, c.next);
        EXPECT_EQ(riders[1].currentIndex, c.next);
        EXPECT_EQ(rider.currentIndex(), c.next);
        for (GameObject* o : {&player, &rider.gameObject(), &tracker->gameObject()}) engine.destroy(*o);
        engine.frame(kDt);
    }
}

} // namespace
} // namespace skid
