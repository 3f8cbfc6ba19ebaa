#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ai/AI_Bike_Settings.h"
#include "ai/AI_Path.h"
#include "ai/Node_Speed_Info.h"
#include "platform/core/Engine.h"

namespace skid {
namespace {

using Kind = Node_Speed_Info::typeOfSpeed;
using Effect = Node_Speed_Info::Effect;

TEST(NodeSpeedInfo, EachKindActsPerDirection) {
    struct Case {
        int kind;
        Effect forward;
        Effect reversed;
    };
    const std::vector<Case> cases = {
        {0, Effect::Boost, Effect::None},  {1, Effect::Brake, Effect::None},  {2, Effect::None, Effect::Boost},
        {3, Effect::None, Effect::Brake},  {4, Effect::Brake, Effect::Boost}, {5, Effect::Boost, Effect::Brake},
        {6, Effect::Boost, Effect::Boost}, {7, Effect::Brake, Effect::Brake}, {8, Effect::None, Effect::None},
        {-1, Effect::None, Effect::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Node_Speed_Info::effectOf(static_cast<Kind>(c.kind), false), c.forward);
        EXPECT_EQ(Node_Speed_Info::effectOf(static_cast<Kind>(c.kind), true), c.reversed);
    }
}

TEST(AIBikeSettings, SteeringBandsCompareTheSizeOfTheValueWithInclusiveTops) {
    AI_Bike_Settings table;
    table.Steer_Less_2 = 1.0f;
    table.Steer_Less_4 = 0.8f;
    table.Steer_Less_6 = 0.6f;
    table.Steer_Less_8 = 0.4f;
    table.Steer_Less_10 = 0.3f;
    table.Steer_More_10 = 0.2f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float steer;
        float factor;  // NaN: no band
    };
    const std::vector<Case> cases = {
        {-0.9f, 0.3f}, {-5.0f, 0.2f}, {-0.2f, 1.0f}, {-0.41f, 0.6f},
        {0.0f, 1.0f},  {0.2f, 1.0f},  {0.21f, 0.8f}, {0.4f, 0.8f},
        {0.41f, 0.6f}, {0.6f, 0.6f},  {0.8f, 0.4f},  {0.81f, 0.3f}, {1.0f, 0.3f},  {1.01f, 0.2f},
        {std::numeric_limits<float>::infinity(), 0.2f}, {-std::numeric_limits<float>::infinity(), 0.2f}, {nan, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steer);
        const auto factor = table.steeringFactor(c.steer);
        if (std::isnan(c.factor)) {
            EXPECT_FALSE(factor.has_value());
        } else {
            ASSERT_TRUE(factor.has_value());
            EXPECT_FLOAT_EQ(*factor, c.factor);
        }
    }
}

TEST(AIPath, IndexIsReadFromTheCharactersAfterTheFirstFive) {
    struct Case {
        const char* name;
        int index;  // -1: none
    };
    const std::vector<Case> cases = {{"Node_0", 0}, {"Node_7", 7}, {"Node_123", 123}, {"Xxxx_42", 42},
                                     {"Node_", -1}, {"Node_7a", -1}, {"Node", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = AI_Path::indexFromName(c.name);
        EXPECT_EQ(n.value_or(-1), c.index);
    }
}

TEST(AIPath, RebuildListsActiveNodesInHierarchyOrderAndColoursSegmentsByZone) {
    Engine engine;
    GameObject& root = engine.createObject("Path");
    auto& path = root.addComponent<AI_Path>();
    path.lineColor = Vec4(0.2f, 0.3f, 0.4f, 1.0f);
    std::vector<GameObject*> made;
    for (int i = 0; i < 5; ++i) made.push_back(&engine.createObject("marker", &root.transform()));
    GameObject& nested = engine.createObject("nested", &made[2]->transform());
    made[3]->setActive(false);
    engine.flushLifecycle();
    path.rebuildNodes();
    // Children and their children, in hierarchy order; the inactive one is left out.
    const std::vector<GameObject*> expected{made[0], made[1], made[2], &nested, made[4]};
    ASSERT_EQ(path.nodes, expected);
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(expected[k]->name(), "Node_" + std::to_string(k));

    auto& brake = made[1]->addComponent<Node_Speed_Info>();
    brake.operation = Kind::BothDec;
    brake.breakTime = 0.25f;
    made[2]->addComponent<Node_Speed_Info>().operation = Kind::DecReverseInc;
    const auto colors = path.segmentColors();
    ASSERT_EQ(colors.size(), 4u);
    EXPECT_EQ(colors[0], path.lineColor);
    EXPECT_EQ(colors[1], Vec4(0.25f, 0.75f, 0.75f, 1.0f));  // set by node 1's braking zone
    EXPECT_EQ(colors[2], Vec4(0.0f, 1.0f, 0.0f, 1.0f));     // any other kind is green
    EXPECT_EQ(colors[3], path.lineColor);                   // node 3 has no zone
}

} // namespace
} // namespace skid
