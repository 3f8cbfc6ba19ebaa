/*
 * Exercises PathProgress, which keeps a rider's place on an AI_Path, through node indices alone:
 * begin sets a ride, reach reports a node, and the queries are checked in between. No bike takes
 * part; a position matters only to distanceAlong. The fixture holds one path and one PathProgress,
 * and the cases of a test share them, so each case relies on begin clearing what the case before
 * left behind. Forward and reversed rides run through the same checks, since the next node counts
 * up in one and down in the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AI_Path.h"
#include "ai/PathProgress.h"
#include "platform/core/Engine.h"

namespace skid {
namespace {

// Six nodes 10 m apart along +Z: rides may start and end on the first and the last node.
struct PathProgressFixture : ::testing::Test {
    static constexpr int kNodes = 6;
    Engine engine;
    AI_Path* path = nullptr;
    PathProgress* progress = nullptr;

    PathProgressFixture() {
        GameObject& root = engine.createObject("Path");
        path = &root.addComponent<AI_Path>();
        for (int k = 0; k < kNodes; ++k)
            engine.createObject("Node", &root.transform()).transform().setPosition(Vec3(0, 0, 10.0f * k));
        // Has to come after the nodes are created, because it collects the path's nodes as they
        // are at this moment.
        path->rebuildNodes();
        progress = &engine.createObject("Rider").addComponent<PathProgress>();
        engine.frame(0.5f);
    }
    // A point 1 m above the road at a fractional index: at(1.5) is z = 15, halfway between nodes 1
    // and 2.
    Vec3 at(float node) const { return Vec3(0.0f, 1.0f, 10.0f * node); }
};

TEST_F(PathProgressFixture, RidesFromTheStartNodeUntilTheEndNodeItselfIsReached) {
    struct Case {
        int start, end;
        int direction;
    };
    const std::vector<Case> cases = {{0, 5, 1}, {5, 0, -1}, {2, 5, 1}, {3, 0, -1}, {0, 3, 1}, {5, 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
        progress->begin(path, c.start, c.end);
        EXPECT_EQ(progress->direction(), c.direction);
        EXPECT_EQ(progress->reversed(), c.direction < 0);
        // The start node itself still has to be reached, so the ride begins with it as the next
        // node and not the one after.
        EXPECT_EQ(progress->nextNode(), c.start);
        EXPECT_EQ(progress->targetNode(), c.start);
        EXPECT_FALSE(progress->lastPassed().has_value());
        EXPECT_EQ(progress->resetNode(), c.start) << "nothing passed yet: back to the start node";
        EXPECT_FLOAT_EQ(progress->rideLength(), 10.0f * std::abs(c.end - c.start));
        // Stops short of the end node: for 5 -> 0 it reaches 5, 4, 3, 2 and 1, and the ride must
        // stay unfinished through all of them.
        for (int n = c.start; n != c.end; n += c.direction) {
            ASSERT_TRUE(progress->reach(n));
            EXPECT_FALSE(progress->finished()) << "passed " << n;
            EXPECT_EQ(progress->lastPassed(), n);
            EXPECT_EQ(progress->resetNode(), n);
            EXPECT_EQ(progress->targetNode(), n + c.direction);
        }
        // Moves the clock on before the last arrival, so a finish time taken at an earlier node
        // would not match.
        engine.frame(0.25f);
        ASSERT_TRUE(progress->reach(c.end));
        EXPECT_TRUE(progress->finished());
        EXPECT_EQ(progress->nextNode(), c.end + c.direction) << "one beyond the end, maybe off the path";
        // After 0 -> 5 the next node is 6 and after 5 -> 0 it is -1, neither of them on the path.
        // The target has to remain a valid index even then.
        EXPECT_GE(progress->targetNode(), 0);
        EXPECT_LT(progress->targetNode(), kNodes);
        EXPECT_EQ(progress->resetNode(), c.end);
        ASSERT_TRUE(progress->finishTime().has_value());
        EXPECT_DOUBLE_EQ(*progress->finishTime(), engine.time().timeSinceLevelLoad());
        EXPECT_EQ(progress->laps(), 1);
        EXPECT_FALSE(progress->reach(c.end)) << "nothing moves a finished rider";
    }
}

TEST_F(PathProgressFixture, NodesBehindOrOffThePathChangeNothingAndSkippedNodesCountAsPassed) {
    struct Case {
        int start, end;
        int first;        // reached first
        int then;         // reached next
        bool thenMoves;
        int next;         // nextNode afterwards
    };
    // In the first case reaching 3 at once skips 0 to 2 and makes 4 the next node, so 1 is behind
    // and is refused. Reversed, behind means a higher index: after 2 the next is 1, and 4 is
    // refused.
    const std::vector<Case> cases = {
        {0, 5, 3, 1, false, 4},   // behind after a skip
        {0, 5, 3, 3, false, 4},   // the same node again
        {5, 0, 2, 4, false, 1},
        {0, 5, 0, 6, false, 1},   // off the path
        {5, 0, 5, -1, false, 4},
        {1, 4, 1, 0, false, 2},   // before the start
        {4, 1, 4, 5, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end) + ": " + std::to_string(c.first) +
                     " then " + std::to_string(c.then));
        progress->begin(path, c.start, c.end);
        EXPECT_TRUE(progress->reach(c.first));
        // Checked together with nextNode below: a refused reach must both return false and leave
        // the index alone.
        EXPECT_EQ(progress->reach(c.then), c.thenMoves);
        EXPECT_EQ(progress->nextNode(), c.next);
    }
}

TEST_F(PathProgressFixture, IndicesOffThePathAreClampedToIt) {
    progress->begin(path, -3, 9);
    EXPECT_EQ(progress->startIndex(), 0);
    EXPECT_EQ(progress->endIndex(), 5);
    // Each end is clamped by itself, so 9 -> -3 becomes 5 -> 0 and the ride keeps its direction.
    progress->begin(path, 9, -3);
    EXPECT_EQ(progress->startIndex(), 5);
    EXPECT_EQ(progress->endIndex(), 0);
    EXPECT_TRUE(progress->reversed());

    // With no nodes there is no index to clamp to. The target is then -1, distance and heading are
    // zero, and the ride does not count as finished.
    AI_Path empty;
    progress->begin(&empty, 0, 5);
    EXPECT_EQ(progress->targetNode(), -1);
    EXPECT_FALSE(progress->reach(0));
    EXPECT_FALSE(progress->finished());
    EXPECT_FLOAT_EQ(progress->distanceAlong(Vec3(0.0f)), 0.0f);
    EXPECT_EQ(progress->headingAt(0), Vec3(0.0f));
}

TEST_F(PathProgressFixture, HeadingFollowsTheRideAndStaysAlongTheRoadAtEitherEnd) {
    struct Case {
        int start, end;
        int node;
        float z;  // heading's z
    };
    // At the last node of a ride there may be no node further on: 0 -> 5 at node 5 must still give
    // +Z, and 5 -> 0 at node 0 still -Z.
    for (const Case& c : std::vector<Case>{{0, 5, 0, 1}, {0, 5, 5, 1}, {5, 0, 5, -1}, {5, 0, 0, -1}, {2, 4, 3, 1}}) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end) + " at " + std::to_string(c.node));
        progress->begin(path, c.start, c.end);
        const Vec3 h = progress->headingAt(c.node);
        EXPECT_NEAR(h.z, c.z, 1e-6f);
        EXPECT_NEAR(glm::length(h), 1.0f, 1e-6f);
    }
}

TEST_F(PathProgressFixture, DistanceAlongCountsPassedNodesAndTheWayToTheNextOne) {
    struct Case {
        int start, end;
        std::vector<int> reached;
        float riderAt;  // position in nodes along +Z
        float metres;
    };
    // Metres are measured from the start node in the riding direction. With 0 and 1 reached the
    // next node is 2, 20 m along; a rider at z = 15 is 5 m short of it, which gives 15. At z = 40
    // the result stays at 20, since node 2 has not been reached. Reversed from node 3 (z = 30), a
    // rider at z = 37 is 7 m before the start, hence -7.
    const std::vector<Case> cases = {
        {0, 5, {}, 0.0f, 0.0f},
        {0, 5, {0, 1}, 1.5f, 15.0f},
        {5, 0, {5, 4}, 3.5f, 15.0f},
        {2, 5, {}, 1.5f, -5.0f},       // still before the start node
        {3, 0, {}, 3.7f, -7.0f},
        {0, 5, {0, 1}, 4.0f, 20.0f},   // never beyond the next node
        {5, 0, {5, 4, 3, 2, 1, 0}, -1.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end) + " at " + std::to_string(c.riderAt));
        progress->begin(path, c.start, c.end);
        for (int n : c.reached) progress->reach(n);
        EXPECT_NEAR(progress->distanceAlong(at(c.riderAt)), c.metres, 1e-4f);
    }
}

TEST_F(PathProgressFixture, ResetsAreCountedAndANewLapKeepsTheFirstFinish) {
    progress->begin(path, 1, 4);
    // Counted before the first lap ends, so the check after the second lap shows that beginLap
    // keeps the count.
    progress->countReset();
    for (int n = 1; n <= 4; ++n) progress->reach(n);
    const double firstFinish = progress->finishTime().value();
    // Separates the two finishes by a second; without it both laps would end at the same time and
    // the comparison would prove nothing.
    engine.frame(1.0f);
    // Puts the rider back to the start node of the same ride, while laps, resets and the first
    // finish time carry over, unlike with begin.
    progress->beginLap();
    EXPECT_FALSE(progress->finished());
    EXPECT_EQ(progress->nextNode(), 1);
    for (int n = 1; n <= 4; ++n) progress->reach(n);
    EXPECT_EQ(progress->laps(), 2);
    EXPECT_DOUBLE_EQ(progress->finishTime().value(), firstFinish);
    EXPECT_EQ(progress->resets(), 1);

    progress->begin(path, 1, 4);  // a new ride forgets the old one
    EXPECT_EQ(progress->resets(), 0);
    EXPECT_EQ(progress->laps(), 0);
    EXPECT_FALSE(progress->finishTime().has_value());
}

} // namespace
} // namespace skid
