/*
 * Two small scene components are tested here on a bare engine. Starting_Effect moves its object to
 * the first of a list of points and then glides towards whichever point NextPos has selected.
 * Obstacle_Triggers turns its target's body from kinematic to free when the player enters, and the
 * target is removed after its life time. The trigger is called directly, while the passing of time
 * comes from running frames.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "race/Obstacle_Triggers.h"
#include "race/Starting_Effect.h"

using namespace skid;

namespace {

// A bike with fewer fly-in points than the countdown has steps stays at its last point.
TEST(Starting_Effect, JumpsToTheFirstPointAndHeadsForTheLastThatExists) {
    Engine engine;
    GameObject& a = engine.createObject("A");
    a.transform().setPosition(Vec3(0, 2, 0));
    GameObject& b = engine.createObject("B");
    b.transform().setPositionAndRotation(Vec3(10, 2, 0), euler(0, 90, 0));
    GameObject& cam = engine.createObject("Camera");
    auto& fly = cam.addComponent<Starting_Effect>();
    fly.allPoints = {&a.transform(), &b.transform()};
    engine.run(1);
    EXPECT_NEAR(glm::length(cam.transform().position() - a.transform().position()), 0.0f, 1e-4f);
    // With two points this call already selects the last one; the next has nowhere further to go
    // and must keep B as the target.
    fly.NextPos();
    fly.NextPos();  // past the last point
    EXPECT_EQ(fly.target(), &b.transform());
    // The move is gradual, so it gets enough frames to settle within the tolerance in both
    // position and heading.
    engine.run(120);
    EXPECT_NEAR(glm::length(cam.transform().position() - b.transform().position()), 0.0f, 1e-3f);
    EXPECT_NEAR(cam.transform().eulerAngles().y, 90.0f, 0.1f);
    fly.allPoints.clear();
    engine.run(2);  // no points: nothing to do, no crash
}

TEST(Obstacle_Triggers, ThePlayerKnocksTheObstacleLooseOnceAndItGoesAfterItsLifeTime) {
    Engine engine;
    GameObject& crate = engine.createObject("Crate");
    auto& body = crate.addComponent<Rigidbody>();
    body.isKinematic = true;
    body.mass = 20.0f;
    GameObject& zone = engine.createObject("Zone");
    auto& trigger = zone.addComponent<Obstacle_Triggers>();
    trigger.target = &crate;
    trigger.lifeTime = 2.0f;
    GameObject& other = engine.createObject("Rider");
    other.setTag("Untagged");
    auto& otherBox = other.addComponent<BoxCollider>(Vec3(1.0f));
    GameObject& bike = engine.createObject("Player");
    bike.setTag("Player");
    auto& box1 = bike.addComponent<BoxCollider>(Vec3(1.0f));
    auto& box2 = bike.addComponent<BoxCollider>(Vec3(1.0f));
    engine.flushLifecycle();
    trigger.onTriggerEnter(otherBox);
    EXPECT_TRUE(body.isKinematic) << "only the player knocks it loose";
    trigger.onTriggerEnter(box1);
    trigger.onTriggerEnter(box2);  // the bike's second box: nothing more
    EXPECT_FALSE(body.isKinematic);
    engine.run(60);
    // Sixty frames are still within the 2 s life time; the 80 that follow take it past the end.
    EXPECT_NE(engine.find("Crate"), nullptr);
    engine.run(80);
    // The crate is looked up by name because the references crate and body must not be used once
    // the object has been destroyed.
    EXPECT_EQ(engine.find("Crate"), nullptr);
    trigger.onTriggerEnter(box1);  // the obstacle is gone: a later entry touches nothing
}

} // namespace
