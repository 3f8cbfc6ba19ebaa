#pragma once
// A small world for the physics tests: an Engine with a PhysicsWorld, a ground box and
// helpers that build bodies and bike-like wheel sets. Steps are whole 0.02 s frames.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace skid::test {

inline constexpr float kStep = 0.02f;

// A 200 kg body with two wheels in its centre plane set up as the game's bike does:
// travel 0.2, radius 0.3, wheel mass 1000, spring 35000, damper 4000, roll frozen; the body's
// origin at `origin`, turned by `q`. For tests that need an engine of their own.
struct TestBike {
    Rigidbody* body = nullptr;
    WheelCollider* front = nullptr;
    WheelCollider* rear = nullptr;
};

inline TestBike buildTestBike(Engine& engine, const Vec3& origin, const Quat& q = Quat(1, 0, 0, 0)) {
    GameObject& o = engine.createObject("Bike");
    o.transform().setPositionAndRotation(origin, q);
    o.addComponent<BoxCollider>(Vec3(0.5f, 0.5f, 1.6f), Vec3(0, 0.1f, 0));
    TestBike bike;
    bike.body = &o.addComponent<Rigidbody>();
    bike.body->mass = 200.0f;
    bike.body->setFreezeRotation(false, false, true);
    auto wheel = [&](const char* name, float z) {
        GameObject& w = engine.createObject(name, &o.transform());
        w.transform().setLocalPosition(Vec3(0, -0.3f, z));
        WheelCollider& c = w.addComponent<WheelCollider>();
        c.suspensionDistance = 0.2f;
        c.radius = 0.3f;
        c.mass = 1000.0f;
        JointSpring s = c.suspensionSpring();
        s.spring = 35000.0f;
        s.damper = 4000.0f;
        c.setSuspensionSpring(s);
        return &c;
    };
    bike.front = wheel("FrontWheelCollider", 0.7f);
    bike.rear = wheel("RearWheelCollider", -0.7f);
    engine.flushLifecycle();
    return bike;
}

class PhysicsFixture : public ::testing::Test {
public:
    using Bike = TestBike;

    PhysicsFixture() : world(engine.addSystem<PhysicsWorld>()) { engine.log().setEcho(false); }

    // A 400 m square slab whose top face passes through the origin, tilted about X.
    GameObject& makeGround(float slopeDeg = 0.0f) {
        GameObject& g = engine.createObject("Ground");
        g.setTag("street");
        g.transform().setRotation(euler(-slopeDeg, 0, 0));
        g.addComponent<BoxCollider>(Vec3(400, 2, 400), Vec3(0, -1, 0));
        engine.flushLifecycle();
        return g;
    }

    Rigidbody& makeBox(const char* name, const Vec3& pos, const Vec3& size, float mass) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>(size);
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.mass = mass;
        engine.flushLifecycle();
        return rb;
    }

    // The test bike (buildTestBike). Its wheel mounts sit `mountHeight` above the ground under
    // `pos`; on a slope made by makeGround(slopeDeg) the bike stands square to it, turned
    // `yawDeg` from straight uphill.
    Bike makeBike(const Vec3& pos, float slopeDeg = 0.0f, float mountHeight = 0.372f, float yawDeg = 0.0f) {
        const Quat q = euler(-slopeDeg, 0, 0) * euler(0, yawDeg, 0);
        return buildTestBike(engine, pos + q * Vec3(0, mountHeight + 0.3f, 0), q);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }

    Engine engine;
    PhysicsWorld& world;
};

} // namespace skid::test
