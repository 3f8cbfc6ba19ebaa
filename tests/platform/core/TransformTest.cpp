#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TransformWatcher.h"

using namespace skid;

namespace {

void expectVec(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

} // namespace

// Hand-computed cases of the world's conventions: X right, Y up, Z forward; Euler angles
// applied about Z, then X, then Y; lookAt points +Z at the target.
TEST(TransformConventions, HandComputedCases) {
    struct Case {
        const char* what;
        Quat rotation;
        Vec3 input;
        Vec3 expected;
    };
    const float s = std::sqrt(0.5f);
    const std::vector<Case> cases{
        {"yaw +90 turns forward to right", euler(0, 90, 0), {0, 0, 1}, {1, 0, 0}},
        {"pitch +90 turns forward down", euler(90, 0, 0), {0, 0, 1}, {0, -1, 0}},
        {"roll +90 turns right to up", euler(0, 0, 90), {1, 0, 0}, {0, 1, 0}},
        {"yaw -45", euler(0, -45, 0), {0, 0, 1}, {-s, 0, s}},
        // Z first, then X, then Y: roll 90 takes +X to +Y, pitch 90 takes +Y to +Z,
        // yaw 90 takes +Z to +X.
        {"order Z then X then Y", euler(90, 90, 90), {1, 0, 0}, {1, 0, 0}},
        // On +Y: roll 90 takes it to -X, pitch leaves -X alone, yaw 90 takes -X to +Z.
        {"order on up", euler(90, 90, 90), {0, 1, 0}, {0, 0, 1}},
        {"lookAt right", lookRotation({1, 0, 0}), {0, 0, 1}, {1, 0, 0}},
        {"lookAt keeps up", lookRotation({1, 0, 0}), {0, 1, 0}, {0, 1, 0}},
        {"lookAt down-forward", lookRotation({0, -1, 1}), {0, 0, 1}, {0, -s, s}},
        {"lookAt straight up is finite", lookRotation({0, 1, 0}), {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) expectVec(c.rotation * c.input, c.expected, c.what);
}

TEST(TransformConventions, EulerAnglesRoundTrip) {
    const std::vector<Vec3> angles{{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 135, 300}, {0, 0, 0}};
    for (const Vec3& a : angles) {
        const Quat q = euler(a);
        const Quat back = euler(eulerAngles(q));
        EXPECT_LT(angleBetween(q, back), 1e-2f) << a.x << "," << a.y << "," << a.z;
    }
    const Vec3 e = eulerAngles(euler(10, 20, 30));
    expectVec(e, {10, 20, 30}, "decomposition");
}

TEST(TransformHierarchy, WorldLocalRoundTripsThroughARotatedScaledParent) {
    Engine engine;
    GameObject& parent = engine.createObject("parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalRotation(euler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = engine.createObject("child", &parent.transform());
    child.transform().setLocalPosition({0, 1, 1});

    // Local (0,1,1) scaled by 2 → (0,2,2); yaw 90 turns +Z to +X → (2,2,0); plus (10,0,0).
    expectVec(child.transform().position(), {12, 2, 0}, "world from local");
    expectVec(child.transform().forward(), {1, 0, 0}, "forward follows the parent's yaw");
    expectVec(parent.transform().inverseTransformPoint({12, 2, 0}), {0, 1, 1}, "inverse point");

    child.transform().setPosition({10, 0, 4});
    expectVec(child.transform().localPosition(), {-2, 0, 0}, "local from world");
    child.transform().setRotation(euler(0, 0, 0));
    expectVec(child.transform().localEulerAngles(), {0, 270, 0}, "local rotation undoes the parent's");

    // Re-parenting keeps the world pose unless told otherwise.
    GameObject& other = engine.createObject("other");
    other.transform().setLocalPosition({0, 5, 0});
    child.transform().setParent(&other.transform());
    expectVec(child.transform().position(), {10, 0, 4}, "keepWorld");
    expectVec(child.transform().lossyScale(), {2, 2, 2}, "keepWorld scale");
    child.transform().setParent(&parent.transform(), false);
    expectVec(child.transform().localPosition(), {10, -5, 4}, "local values kept");
}

TEST(TransformHierarchy, FindByNameAndLookAt) {
    Engine engine;
    GameObject& bike = engine.createObject("bike");
    GameObject& body = engine.createObject("MainBody", &bike.transform());
    GameObject& rider = engine.createObject("bikerMan", &body.transform());
    EXPECT_EQ(bike.transform().find("MainBody"), &body.transform());
    EXPECT_EQ(bike.transform().find("MainBody/bikerMan"), &rider.transform());
    EXPECT_EQ(bike.transform().find("bikerMan"), nullptr);
    EXPECT_EQ(bike.transform().findDeep("bikerMan"), &rider.transform());
    EXPECT_EQ(rider.transform().root().gameObject().name(), "bike");

    bike.transform().setPosition({0, 0, 0});
    bike.transform().lookAt({-5, 0, 0});
    expectVec(bike.transform().forward(), {-1, 0, 0}, "lookAt");
    EXPECT_NEAR(bike.transform().eulerAngles().y, 270.0f, 1e-3f);
    // Refuses a cycle.
    bike.transform().setParent(&rider.transform());
    EXPECT_EQ(bike.transform().parent(), nullptr);
}

// Whoever mirrors poses (the physics world) clears the change flag after reading; any later
// move of the object or of an ancestor must raise it again and tell the watcher once, however
// often the ancestors were moved in between and whatever was read or cleared below.
TEST(TransformHierarchy, ChangeFlagsAndWatcherFollowEveryMoveThroughTheParents) {
    struct Counter : TransformWatcher {
        int told = 0;
        void transformMoved(Transform&) override { ++told; }
    } watcher;
    Engine engine;
    Transform& bike = engine.createObject("bike").transform();
    Transform& body = engine.createObject("MainBody", &bike).transform();
    Transform& wheel = engine.createObject("wheel", &body).transform();
    wheel.setWatcher(&watcher);

    struct Step {
        const char* what;
        std::function<void()> act;
        bool wheelChanged;
        int told;
    };
    const std::vector<Step> steps = {
        {"fresh objects count as changed", [] {}, true, 0},
        {"cleared", [&] { wheel.clearChanged(); }, false, 0},
        {"the root moves", [&] { bike.setPosition({1, 0, 0}); }, true, 1},
        {"the root moves again, nothing read", [&] { bike.setPosition({2, 0, 0}); }, true, 1},
        {"the middle turns", [&] { body.setLocalRotation(euler(0, 10, 0)); }, true, 1},
        {"cleared without reading", [&] { wheel.clearChanged(); }, false, 1},
        {"the root moves after the clear", [&] { bike.setPosition({3, 0, 0}); }, true, 2},
        {"read and cleared", [&] { (void)wheel.position(); wheel.clearChanged(); }, false, 2},
        {"the middle moves", [&] { body.setLocalPosition({0, 1, 0}); }, true, 3},
        {"a sibling is cleared", [&] { wheel.clearChanged(); body.clearChanged(); bike.setPosition({4, 0, 0}); }, true, 4},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(wheel.hasChanged(), s.wheelChanged) << s.what;
        EXPECT_EQ(watcher.told, s.told) << s.what;
    }
    expectVec(wheel.position(), {4, 1, 0}, "the world pose is still right after all the shortcuts");
    wheel.setWatcher(nullptr);
}
