/*
 * These tests check how a bike's place on the path is tracked, how a fall puts it back, and how
 * the standing and the progress bar are worked out. The fixture calls the tracker's trigger and
 * fall handlers directly and runs no frames, so physics and timing play no part. A case starts
 * with race, which sets both ends and initialises the tracker, goes on with pass for the nodes
 * touched, and then reads the index, the finish flag or the bike's position. The two Standings
 * tests need no engine, since they call static functions with plain numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai/AI_Path.h"
#include "ai/PathProgress.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "race/Menu_Manager.h"
#include "race/Rank_Manager.h"
#include "race/playerPosition.h"

using namespace skid;

namespace {

// A straight path of ten nodes 10 m apart along +z at height 5, and a bike that rides it.
class PlayerProgress : public testing::Test {
protected:
    void SetUp() override {
        engine.log().setEcho(false);
        GameObject& pathRoot = engine.createObject("Path");
        path = &pathRoot.addComponent<AI_Path>();
        // Node k is stored at index k and lies at z = 10k, so the tests can read a z of 40 as node
        // 4.
        for (int k = 0; k < 10; ++k) {
            GameObject& node = engine.createObject("Node_" + std::to_string(k), &pathRoot.transform());
            node.setTag("Player_Path");
            node.transform().setPosition(Vec3(0.0f, 5.0f, 10.0f * k));
            node.addComponent<BoxCollider>(Vec3(12, 8, 3)).isTrigger = true;
            path->nodes.push_back(&node);
        }
        GameObject& manager = engine.createObject("GameManager");
        rank = &manager.addComponent<Rank_Manager>();
        menu = &manager.addComponent<Menu_Manager>();
        bike = &engine.createObject("Player");
        tracker = &bike->addComponent<playerPosition>();
        tracker->referencePath = path;
        tracker->fallHieght = 10.0f;
        // The tests call the tracker without running a frame, so pending lifecycle work is carried
        // out here, after the components and their settings are in place.
        engine.flushLifecycle();
    }
    // The indices have to be set before InitializeValues, which starts the tracker afresh for
    // them. That lets one table of cases share a single tracker.
    void race(int from, int to) {
        tracker->startIndex = from;
        tracker->endIndex = to;
        tracker->InitializeValues();
    }
    // The bike itself is not moved. The tracker learns of the node from its collider alone, so a
    // reset to that node's position proves that the node was remembered.
    void pass(int node) { tracker->onTriggerEnter(*path->nodes[static_cast<size_t>(node)]->getComponent<Collider>()); }
    // Changes the height, keeps x and z, and runs the fall check once, as no frame would do it
    // here.
    void dropTo(float y) {
        Vec3 at = bike->transform().position();
        bike->transform().setPosition(Vec3(at.x, y, at.z));
        tracker->ResetOnFalling();
    }
    Vec3 at() const { return bike->transform().position(); }
    float headingZ() const { return bike->transform().forward().z; }

    Engine engine;
    AI_Path* path = nullptr;
    Rank_Manager* rank = nullptr;
    Menu_Manager* menu = nullptr;
    GameObject* bike = nullptr;
    playerPosition* tracker = nullptr;
};

// The expected next index is one step beyond the furthest node reached, in the direction of the
// race. In the third case node 2 gives 3, node 5 gives 6, and node 3 is behind and leaves it at 6;
// the race is not finished because node 6 itself was not touched.
TEST_F(PlayerProgress, TheRaceEndsOnReachingTheEndNodeInBothDirections) {
    struct Case {
        int from, to;
        std::vector<int> nodes;
        bool finished;
        int next;
    };
    const std::vector<Case> cases{
        {2, 6, {2, 3, 4, 5}, false, 6},
        {2, 6, {2, 3, 4, 5, 6}, true, 7},
        {2, 6, {2, 5, 3}, false, 6},  // a node ahead skips the ones between; one behind changes nothing
        {8, 4, {8, 7, 6, 5}, false, 4},
        {8, 4, {8, 7, 6, 5, 4}, true, 3},
        {9, 0, {9, 0}, true, -1},     // ending on node 0 leaves the next node off the path
        {0, 9, {0, 9}, true, 10},
    };
    for (const Case& c : cases) {
        race(c.from, c.to);
        for (int n : c.nodes) pass(n);
        EXPECT_EQ(tracker->progress()->finished(), c.finished) << c.from << "->" << c.to;
        EXPECT_EQ(tracker->currentIndex, c.next) << c.from << "->" << c.to;
    }
}

TEST_F(PlayerProgress, ANodeTriggerWithoutAnIndexIsIgnored) {
    race(2, 6);
    GameObject& odd = engine.createObject("Node_x");
    // The tag is that of a real node, so it is the name, which has no number after the underscore,
    // that must make the tracker ignore it.
    odd.setTag("Player_Path");
    Collider& c = odd.addComponent<BoxCollider>(Vec3(1.0f));
    const float top = tracker->lastTop;
    // Moved well away from the nodes' height, so that a lastTop taken during this trigger would
    // differ from the value saved above.
    bike->transform().setPosition(Vec3(0, 30, 0));
    tracker->onTriggerEnter(c);
    EXPECT_EQ(tracker->currentIndex, 2);
    EXPECT_EQ(tracker->lastTop, top) << "no change of lastTop either";
}

TEST_F(PlayerProgress, AFallPutsTheBikeBackOnTheLastNodePassedOrTheNearestOne) {
    struct Case {
        const char* what;
        int from, to;
        std::vector<int> nodes;
        float resetZ, facingZ;
    };
    const std::vector<Case> cases{
        {"forward, after node 4", 2, 8, {2, 3, 4}, 40.0f, 1.0f},
        {"forward from node 0, before any node", 0, 8, {}, 0.0f, 1.0f},
        {"reversed from the last node, before any node", 9, 2, {}, 90.0f, -1.0f},
        {"reversed, after node 6", 9, 2, {9, 8, 7, 6}, 60.0f, -1.0f},
        {"forward, after the last node", 2, 9, {2, 9}, 90.0f, 1.0f},
    };
    // The bike stays where the previous case left it, so a right position here cannot come from a
    // fresh start at the origin.
    for (const Case& c : cases) {
        race(c.from, c.to);
        for (int n : c.nodes) pass(n);
        // The count is compared with its value before the fall, so resets from earlier cases do
        // not matter.
        const int resets = tracker->progress()->resets();
        // The limit is strict: with fallHieght at 10, a drop of exactly 10 m is still allowed and
        // 10.5 m triggers the reset.
        dropTo(tracker->lastTop - 10.0f);
        EXPECT_EQ(tracker->progress()->resets(), resets) << c.what << ": exactly fallHieght below does not reset";
        dropTo(tracker->lastTop - 10.5f);
        EXPECT_EQ(tracker->progress()->resets(), resets + 1) << c.what;
        EXPECT_NEAR(at().z, c.resetZ, 1e-3f) << c.what;
        EXPECT_NEAR(at().y, 6.0f, 1e-3f) << c.what << ": 1 m above the node";
        EXPECT_NEAR(headingZ(), c.facingZ, 1e-3f) << c.what << ": facing along the race";
        EXPECT_TRUE(bike->activeSelf());
    }
}

// The rank changes from 2 to 3 between two entries into the same finish trigger. The first value
// must stay, since a bike can touch the line again after it has finished.
TEST_F(PlayerProgress, TheFinishStandingIsTakenAtTheFirstCrossing) {
    race(2, 8);
    GameObject& fin = engine.createObject("FinishLine");
    fin.setTag("FinCheckpoint");
    Collider& c = fin.addComponent<BoxCollider>(Vec3(1.0f));
    tracker->rm = rank;
    rank->lastPlayerRank = 2;
    tracker->onTriggerEnter(c);
    rank->lastPlayerRank = 3;
    tracker->onTriggerEnter(c);
    EXPECT_EQ(tracker->onFinishPosition, 2);
}

// A place is a node index and a measure of how far along the rider is at that node. Reversing the
// race flips the meaning of the index but not of the second value: in the sixth case the rider at
// {20, 9} and the one at node 19 are ahead and the one at 30 is behind, which gives position 3.
TEST(Standings, PositionIsOnePlusTheRidersLevelOrAhead) {
    using P = Rank_Manager::Place;
    struct Case {
        P player;
        std::vector<P> riders;
        bool reversed;
        int expected;
    };
    const std::vector<Case> cases{
        {{20, 5}, {{18, 0}, {19, 0}, {10, 0}}, false, 1},
        {{20, 5}, {{20, 2}, {19, 0}, {10, 0}}, false, 1},  // same node, behind along the path
        {{20, 5}, {{20, 5}, {19, 0}, {10, 0}}, false, 2},  // a dead heat counts the rider ahead
        {{20, 5}, {{21, 0}, {25, 0}, {30, 0}}, false, 4},
        {{20, 5}, {{22, 0}, {21, 0}, {30, 0}}, true, 1},   // reversed: higher indices are behind
        {{20, 5}, {{20, 9}, {19, 0}, {30, 0}}, true, 3},
        {{20, 5}, {}, false, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Rank_Manager::standing(c.player, c.riders, c.reversed), c.expected);
}

// The share is the distance from the start over the whole length, both signed, so 20 to 10 works
// like 10 to 20: index 15 gives -5 / -10 = 0.5. Values beyond either end are held at 0 or 1, and
// equal ends give 0 where a division would have no answer.
TEST(Standings, TheProgressBarRunsFromStartToEndInBothDirectionsAndStaysOnTheBar) {
    struct Case {
        int index, from, to;
        float expected;
    };
    const std::vector<Case> cases{
        {10, 10, 20, 0.0f}, {15, 10, 20, 0.5f}, {20, 10, 20, 1.0f}, {21, 10, 20, 1.0f}, {9, 10, 20, 0.0f},
        {20, 20, 10, 0.0f}, {15, 20, 10, 0.5f}, {10, 20, 10, 1.0f}, {9, 20, 10, 1.0f},  {5, 5, 5, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Rank_Manager::progressOf(c.index, c.from, c.to), c.expected) << c.index << " " << c.from << "->" << c.to;
}

} // namespace
