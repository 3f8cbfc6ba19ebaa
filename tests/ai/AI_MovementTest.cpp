#include <gtest/gtest.h>

#include <string>

#include "ai/AI_Bike_Settings.h"
#include "ai/AI_Movement.h"
#include "ai/AI_Path.h"
#include "ai/Node_Speed_Info.h"
#include "ai/PathProgress.h"
#include "platform/core/Engine.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeFactory.h"

namespace skid {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const char* kResetLine = "We resetted AI coz it was stuck at a point too long!";
const char* kSameNodeLine =
    "Had to increase the current index coz AI was getting spawned again and again at the same point";

// A straight path of 50 nodes, 10 m apart along +Z, and one computer rider on a real bike.
// The bike's own steps are switched off (no physics world either), so the test sets the
// speed value the rider reads and moves the rider by hand: only the driving logic runs.
struct RiderFixture : ::testing::Test {
    Engine engine;
    AI_Path* path = nullptr;
    BikeControl* bike = nullptr;
    AI_Movement* rider = nullptr;
    AI_Bike_Settings* table = nullptr;

    RiderFixture() {
        engine.log().setEcho(false);
        engine.log().startCapture();
        GameObject& root = engine.createObject("Path");
        path = &root.addComponent<AI_Path>();
        for (int k = 0; k < 50; ++k) {
            GameObject& node = engine.createObject("Node", &root.transform());
            node.transform().setPosition(Vec3(0.0f, 0.0f, 10.0f * static_cast<float>(k)));
        }
        path->rebuildNodes();
    }

    void makeRider(int start, int end, int skill = 1) {
        const BikeParts parts = BikeFactory::build(engine, BikeDescription{}, Vec3(50, 0, 0));
        bike = parts.control;
        bike->isAIControlled = true;
        table = &parts.root->addComponent<AI_Bike_Settings>();
        table->difficultyLevels = {{"one", 1.0f, 2.0f, 0.5f, 0.8f, 0.9f},
                                   {"two", 1.5f, 2.5f, 0.75f, 0.9f, 1.0f},
                                   {"three", 2.0f, 3.0f, 1.0f, 1.1f, 1.2f}};
        rider = &parts.root->addComponent<AI_Movement>();
        rider->myPath = path;
        rider->Skill = skill;
        rider->fallDistance = 8.0f;
        rider->startIndex = start;
        rider->endIndex = end;
        rider->startRacing = false;
        engine.flushLifecycle();
        bike->setEnabled(false);
        engine.frame(kDt);  // first run: placement and difficulty
        bike->speed = 100.0f;
        rider->startRacing = true;
    }

    Vec3 nodePos(int k) const { return path->nodes[static_cast<size_t>(k)]->transform().position(); }
    // Puts the rider 1 m above node k, facing along the race.
    void standOn(int k) {
        rider->transform().setPosition(nodePos(k) + Vec3(0, 1, 0));
        rider->transform().lookAt(nodePos(k) + Vec3(0, 1, rider->reverseRace() ? -10.0f : 10.0f));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kDt);
    }
    Node_Speed_Info& zoneOn(int k, int kind, float breakTime) {
        auto& z = path->nodes[static_cast<size_t>(k)]->addComponent<Node_Speed_Info>();
        z.operation = static_cast<Node_Speed_Info::typeOfSpeed>(kind);
        z.breakTime = breakTime;
        return z;
    }
};

struct DirectionCase {
    int start, end;
    int facing;        // node the rider first looks at
    int firstTarget;
    int finishIndex;   // currentIndex when the race is over
};

// The index means the same both ways: the next node to reach. Races may start and end on the
// path's first and last nodes; reversed, reaching node 0 once left the rider unfinished,
// with no target and at full throttle for ever.
TEST_F(RiderFixture, StartsAtItsStartNodeAndFinishesOnReachingTheEndNode) {
    const std::vector<DirectionCase> cases = {
        {5, 40, 6, 5, 41}, {40, 5, 39, 40, 4}, {0, 49, 1, 0, 50}, {49, 0, 48, 49, -1}, {49, 30, 48, 49, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
        makeRider(c.start, c.end);
        EXPECT_EQ(rider->reverseRace(), c.end < c.start);
        EXPECT_LT(glm::length(rider->transform().position() - (nodePos(c.start) + Vec3(0, 1, 0))), 1e-4f);
        const Vec3 toFacing = glm::normalize(nodePos(c.facing) - nodePos(c.start));
        EXPECT_GT(glm::dot(rider->transform().forward(), toFacing), 0.99f);

        frames(1);
        ASSERT_NE(rider->curTarget, nullptr);
        EXPECT_EQ(rider->curTarget->name(), "Node_" + std::to_string(c.firstTarget));
        // Ride node by node: each arrival moves the index one node on.
        int guard = 0;
        while (!rider->completedRace() && guard++ < 100) {
            const int next = rider->currentIndex();
            standOn(next);
            frames(1);
            ASSERT_NE(rider->curTarget, nullptr);
            EXPECT_EQ(rider->curTarget->name(), "Node_" + std::to_string(next)) << "the target is the next node";
        }
        EXPECT_TRUE(rider->completedRace());
        EXPECT_EQ(rider->currentIndex(), c.finishIndex);
        // Finished: nothing more is written into the bike.
        bike->accel = 0.25f;
        bike->steer = 0.5f;
        frames(3);
        EXPECT_FLOAT_EQ(bike->accel, 0.25f);
        EXPECT_FLOAT_EQ(bike->steer, 0.5f);
        engine.destroy(rider->gameObject());
        frames(1);
    }
}

TEST_F(RiderFixture, SkillPicksTheDifficultyRowAndScalesTheBikeOnce) {
    struct Case {
        int skill;
        float speedFactor, powerFactor, stiffnessFactor, wait, follow;
    };
    for (const Case& c : std::vector<Case>{{1, 0.5f, 0.8f, 0.9f, 1.0f, 2.0f}, {3, 1.0f, 1.1f, 1.2f, 2.0f, 3.0f}}) {
        SCOPED_TRACE(c.skill);
        const BikeSetting stock;
        makeRider(5, 40, c.skill);
        EXPECT_FLOAT_EQ(bike->bikeSetting.LimitForwardSpeed, stock.LimitForwardSpeed * c.speedFactor);
        EXPECT_FLOAT_EQ(bike->bikeSetting.bikePower, stock.bikePower * c.powerFactor);
        EXPECT_FLOAT_EQ(bike->bikeSetting.stiffness, stock.stiffness * c.stiffnessFactor);
        EXPECT_FLOAT_EQ(rider->maxAllowedSpeed, bike->bikeSetting.LimitForwardSpeed);
        EXPECT_FLOAT_EQ(rider->waitTime, c.wait);
        EXPECT_FLOAT_EQ(rider->timer, c.wait);
        EXPECT_FLOAT_EQ(rider->nodeFollowDistance, c.follow);
        frames(5);  // later frames never scale again
        EXPECT_FLOAT_EQ(bike->bikeSetting.LimitForwardSpeed, stock.LimitForwardSpeed * c.speedFactor);
        engine.destroy(rider->gameObject());
        frames(1);
    }
}

// A zone on the node the rider reaches acts by kind and direction, and only if the rider
// obeys that effect.
TEST_F(RiderFixture, ZonesBoostOrBrakeByKindDirectionAndObedience) {
    enum Outcome { None, Boost, Brake };
    struct Case {
        int kind;
        bool reversed;
        bool useUp, useDown;
        Outcome outcome;
    };
    std::vector<Case> cases;
    const Outcome forward[] = {Boost, Brake, None, None, Brake, Boost, Boost, Brake, None};
    const Outcome backward[] = {None, None, Boost, Brake, Boost, Brake, Boost, Brake, None};
    for (int k = 0; k <= 8; ++k) {
        cases.push_back({k, false, true, true, forward[k]});
        cases.push_back({k, true, true, true, backward[k]});
    }
    cases.push_back({4, true, false, true, None});   // boosts in reverse, but boosts are ignored
    cases.push_back({4, false, false, true, Brake});  // ... while it still brakes forwards
    cases.push_back({1, false, true, false, None});
    cases.push_back({6, false, false, true, None});
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.reversed ? " reversed" : " forward") +
                     (c.useUp ? "" : " no boosts") + (c.useDown ? "" : " no brakes"));
        const int start = c.reversed ? 40 : 5;
        makeRider(start, c.reversed ? 5 : 40);
        rider->useSpeedUp = c.useUp;
        rider->useSpeedDown = c.useDown;
        rider->enablePositionLogging = true;
        Node_Speed_Info& zone = zoneOn(start, c.kind, 1.5f);
        engine.log().clearCaptured();
        standOn(start);
        frames(1);
        EXPECT_EQ(rider->currentIndex(), c.reversed ? start - 1 : start + 1);
        EXPECT_TRUE(engine.log().contains("Reached point Node_" + std::to_string(start)));
        EXPECT_EQ(rider->forcedIncrease, c.outcome == Boost);
        EXPECT_EQ(rider->forcedDecrease, c.outcome == Brake);
        EXPECT_FLOAT_EQ(bike->accel, c.outcome == Brake ? -1.0f : 1.0f);
        EXPECT_EQ(engine.log().contains("Speed Boosted!"), c.outcome == Boost);
        EXPECT_EQ(engine.log().contains("Break applied for 1.5s"), c.outcome == Brake);
        zone.gameObject().removeComponent(zone);
        engine.destroy(rider->gameObject());
        frames(1);
    }
}

// A forced brake lasts breakTime seconds of game time, unless the rider crawls first.
TEST_F(RiderFixture, ForcedBrakeEndsAfterItsTimeOrWhenTheRiderCrawls) {
    struct Case {
        const char* what;
        float breakTime;
        float bikeSpeed;  // held after the zone
        int framesAfter;
        bool stillBraking;
    };
    const std::vector<Case> cases = {
        {"2 s zone, 1.9 s later", 2.0f, 100.0f, 114, true},
        {"2 s zone, 2.05 s later", 2.0f, 100.0f, 123, false},
        {"0 s zone, next frame", 0.0f, 100.0f, 1, true},
        {"0 s zone, frame after", 0.0f, 100.0f, 2, false},
        {"2 s zone, crawling", 2.0f, 10.0f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeRider(5, 40);
        Node_Speed_Info& zone = zoneOn(5, 1, c.breakTime);
        standOn(5);
        frames(1);
        ASSERT_TRUE(rider->forcedDecrease);
        bike->speed = c.bikeSpeed;
        frames(c.framesAfter);
        EXPECT_EQ(bike->accel < 0.0f, c.stillBraking);
        if (c.bikeSpeed <= rider->maxAllowedSpeed * 0.1f) {
            EXPECT_FALSE(rider->forcedDecrease);
        }
        zone.gameObject().removeComponent(zone);
        engine.destroy(rider->gameObject());
        frames(1);
    }
}

TEST_F(RiderFixture, NodeBehindIsPassedOnlyWhenNear) {
    struct Case {
        float behind;  // m the rider stands past its target
        int index;     // currentIndex after one frame
        float accel;
    };
    for (const Case& c : std::vector<Case>{{4.0f, 6, 0.0f}, {9.5f, 6, 0.0f}, {10.5f, 5, 1.0f}}) {
        SCOPED_TRACE(c.behind);
        makeRider(5, 40);
        rider->transform().setPosition(nodePos(5) + Vec3(0, 1, c.behind));
        rider->transform().lookAt(nodePos(5) + Vec3(0, 1, c.behind + 10.0f));
        frames(1);
        EXPECT_EQ(rider->currentIndex(), c.index);
        EXPECT_FLOAT_EQ(bike->accel, c.accel);  // coasts in the frame it passes a node without a zone
        engine.destroy(rider->gameObject());
        frames(1);
    }
}

// Zone lines are written only with logging on, except for a zone met by passing a node
// behind the rider in a reversed race.
TEST_F(RiderFixture, ZoneMetBehindInAReversedRaceAlwaysLogs) {
    struct Case {
        bool reversed;
        bool logging;
        bool logged;
    };
    for (const Case& c : std::vector<Case>{{false, false, false}, {true, false, true}, {false, true, true}}) {
        SCOPED_TRACE(std::string(c.reversed ? "reversed" : "forward") + (c.logging ? ", logging" : ""));
        const int start = c.reversed ? 40 : 5;
        makeRider(start, c.reversed ? 5 : 40);
        rider->enablePositionLogging = c.logging;
        Node_Speed_Info& zone = zoneOn(start, 7, 0.5f);  // brakes both ways
        const int target = start;
        const float ahead = c.reversed ? -1.0f : 1.0f;
        rider->transform().setPosition(nodePos(target) + Vec3(0, 1, 4.0f * ahead));
        rider->transform().lookAt(nodePos(target) + Vec3(0, 1, 14.0f * ahead));
        engine.log().clearCaptured();
        frames(1);
        EXPECT_TRUE(rider->forcedDecrease);
        EXPECT_EQ(engine.log().contains("Break applied for 0.5s"), c.logged);
        EXPECT_EQ(engine.log().contains("Reached point Node_" + std::to_string(start)), c.logging);
        zone.gameObject().removeComponent(zone);
        engine.destroy(rider->gameObject());
        frames(1);
    }
}

TEST_F(RiderFixture, CrawlingTooLongResetsBeforeTheTargetAndNeverTwiceOnOneNode) {
    makeRider(5, 40);  // row 0: waitTime 1 s
    standOn(5);
    frames(1);  // target is now node 6
    rider->transform().setPosition(nodePos(6) + Vec3(30, 1, 0));
    bike->speed = 3.0f;
    engine.log().clearCaptured();
    int waited = 0;
    while (!engine.log().contains(kResetLine) && waited < 200) {
        frames(1);
        ++waited;
    }
    EXPECT_NEAR(waited * kDt, rider->waitTime, 2.5f * kDt);
    EXPECT_FALSE(engine.log().contains(kSameNodeLine));
    EXPECT_LT(glm::length(rider->transform().position() - (nodePos(5) + Vec3(0, 1, 0))), 1e-4f);
    EXPECT_GT(glm::dot(rider->transform().forward(), Vec3(0, 0, 1)), 0.99f);
    EXPECT_FLOAT_EQ(rider->timer, rider->waitTime);
    EXPECT_EQ(rider->lastCurrentIndex, 6);

    // Stuck again at the same index: the index first moves one node on.
    rider->transform().setPosition(nodePos(6) + Vec3(30, 1, 0));
    engine.log().clearCaptured();
    for (int i = 0; i < 200 && !engine.log().contains(kResetLine); ++i) frames(1);
    EXPECT_TRUE(engine.log().contains(kSameNodeLine));
    EXPECT_EQ(rider->currentIndex(), 7);
    EXPECT_LT(glm::length(rider->transform().position() - (nodePos(6) + Vec3(0, 1, 0))), 1e-4f);
}

TEST_F(RiderFixture, FallingFarBelowTheTargetResetsInTheSameFrame) {
    struct Case {
        float drop;  // m below the target node
        bool reset;
    };
    for (const Case& c : std::vector<Case>{{7.9f, false}, {8.0f, true}, {30.0f, true}}) {
        SCOPED_TRACE(c.drop);
        makeRider(5, 40);
        standOn(5);
        frames(1);  // target is now node 6
        engine.log().clearCaptured();
        rider->transform().setPosition(nodePos(5) + Vec3(0, -c.drop, 0));
        frames(1);
        EXPECT_EQ(engine.log().contains(kResetLine), c.reset);
        if (c.reset) {
            EXPECT_LT(glm::length(rider->transform().position() - (nodePos(5) + Vec3(0, 1, 0))), 1e-4f);
        }
        engine.destroy(rider->gameObject());
        frames(1);
    }
}

TEST_F(RiderFixture, SteeringLimitBrakesInSharpTurnsEitherWay) {
    struct Case {
        Vec3 targetOffset;  // from the rider, in its frame
        float bikeSpeed;
        float accel;
    };
    // Default table: only Steer_Less_2 (1) lets the rider keep its throttle. Left bends once
    // all fell in the first band, so a rider never slowed for one.
    const std::vector<Case> cases = {
        {{0, 0, 10}, 100.0f, 1.0f},    // straight on
        {{-8, 0, 4}, 100.0f, -1.0f},   // sharp left: limit 0
        {{8, 0, 4}, 100.0f, -1.0f},    // sharp right: limit 0
        {{-8, 0, 4}, 10.0f, 1.0f},     // ... until it crawls
        {{8, 0, 4}, 10.0f, 1.0f},
    };
    for (const Case& c : cases) {
        makeRider(5, 40);
        standOn(5);
        frames(1);  // target node 6, steer straight
        rider->transform().setPosition(nodePos(6) + Vec3(0, 1, 0) - c.targetOffset);
        frames(1);  // steer follows the target
        bike->speed = c.bikeSpeed;
        frames(1);  // the throttle follows the steering of the previous frame
        EXPECT_FLOAT_EQ(bike->accel, c.accel) << c.targetOffset.x;
        engine.destroy(rider->gameObject());
        frames(1);
    }
}

// At half its top speed with Steer_Less_10 at 0.3 (limit 0.3 x top speed), a rider
// steering 0.9 either way is too fast and brakes.
TEST_F(RiderFixture, CornerLimitFollowsTheSharpnessOfTheSteering) {
    struct Case {
        float steer;
        float accel;
    };
    for (const Case& c : std::vector<Case>{{0.9f, -1.0f}, {-0.9f, -1.0f}, {0.1f, 1.0f}, {-0.1f, 1.0f}}) {
        SCOPED_TRACE(c.steer);
        makeRider(5, 40);
        table->Steer_Less_2 = table->Steer_Less_4 = table->Steer_Less_6 = table->Steer_Less_8 = 1.0f;
        table->Steer_Less_10 = 0.3f;
        table->Steer_More_10 = 1.0f;
        bike->speed = 0.5f * rider->maxAllowedSpeed;
        bike->steer = c.steer;
        rider->ManageSpeed();
        EXPECT_FLOAT_EQ(rider->speed, c.accel);
        engine.destroy(rider->gameObject());
        frames(1);
    }
}

// A zone acts when its own node is reached, in either direction; reversed, a brake zone on
// node 20 once fired on reaching node 19.
TEST_F(RiderFixture, ZoneFiresOnReachingItsOwnNode) {
    struct Case {
        int start, end;
        int before;  // the node reached just before the zone's
    };
    for (const Case& c : std::vector<Case>{{5, 40, 19}, {40, 5, 21}}) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
        makeRider(c.start, c.end);
        Node_Speed_Info& zone = zoneOn(20, 1, 1.0f);
        zone.operation = Node_Speed_Info::typeOfSpeed::BothDec;
        const int step = c.end < c.start ? -1 : 1;
        for (int n = c.start; n != c.before + step; n += step) {
            standOn(n);
            frames(1);
        }
        EXPECT_FALSE(rider->forcedDecrease) << "reached node " << c.before;
        standOn(20);
        frames(1);
        EXPECT_TRUE(rider->forcedDecrease) << "reached node 20";
        EXPECT_EQ(rider->currentIndex(), 20 + step);
        zone.gameObject().removeComponent(zone);
        engine.destroy(rider->gameObject());
        frames(1);
    }
}

// A reset right after the start puts the rider back on its start node, also where the node
// before it in the riding direction does not exist (reversed from the last node it was
// looked for one past the end of the path), and the rider faces along the race.
TEST_F(RiderFixture, ResetBeforeAnyNodeIsPassedStandsOnTheStartNode) {
    struct Case {
        int start, end;
        float facingZ;
    };
    for (const Case& c : std::vector<Case>{{49, 0, -1.0f}, {0, 49, 1.0f}, {20, 5, -1.0f}}) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
        makeRider(c.start, c.end);
        rider->transform().setPosition(nodePos(c.start) + Vec3(30, 1, 0));
        rider->ResetPosition();
        EXPECT_LT(glm::length(rider->transform().position() - (nodePos(c.start) + Vec3(0, 1, 0))), 1e-4f);
        EXPECT_GT(rider->transform().forward().z * c.facingZ, 0.99f);
        EXPECT_EQ(rider->progress->resets(), 1);
        frames(1);
        EXPECT_FALSE(rider->completedRace());
        engine.destroy(rider->gameObject());
        frames(1);
    }
}

} // namespace
} // namespace skid
