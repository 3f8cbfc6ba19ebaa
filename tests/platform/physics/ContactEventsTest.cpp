#include <string>
#include <vector>

#include "platform/physics/Collision.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace skid::test {
namespace {

// Records every contact hook it receives.
class Recorder : public Component {
public:
    std::vector<std::string> triggers;
    std::vector<Collision> collisions;
    void onTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject().name()); }
    void onCollisionEnter(const Collision& c) override { collisions.push_back(c); }
};

using ContactEventsTest = PhysicsFixture;

TEST_F(ContactEventsTest, TriggerEntersOncePerPairAndAgainAfterLeaving) {
    makeGround();
    GameObject& gate = engine.createObject("Gate");
    gate.setTag("Player_CP");
    gate.transform().setPosition(Vec3(0, 1, 10));
    auto& volume = gate.addComponent<BoxCollider>(Vec3(10, 2, 1));
    volume.isTrigger = true;
    Recorder& gateLog = gate.addComponent<Recorder>();

    // A body whose trigger-facing collider sits on a child object: the body's own object
    // hears about it too.
    GameObject& bike = engine.createObject("Bike");
    bike.transform().setPosition(Vec3(0, 1, 0));
    Rigidbody& rb = bike.addComponent<Rigidbody>();
    rb.useGravity = false;
    GameObject& part = engine.createObject("BikeBody", &bike.transform());
    part.addComponent<BoxCollider>(Vec3(0.5f, 0.5f, 1.5f));
    Recorder& bikeLog = bike.addComponent<Recorder>();
    Recorder& partLog = part.addComponent<Recorder>();
    engine.flushLifecycle();

    rb.setVelocity(Vec3(0, 0, 10));
    steps(50);  // 10 m: through the gate, several steps inside it
    EXPECT_EQ(gateLog.triggers, std::vector<std::string>{"BikeBody"});
    EXPECT_EQ(bikeLog.triggers, std::vector<std::string>{"Gate"});
    EXPECT_EQ(partLog.triggers, std::vector<std::string>{"Gate"});
    EXPECT_TRUE(gateLog.collisions.empty());

    rb.transform().setPosition(Vec3(0, 1, 0));  // back through it
    steps(50);
    EXPECT_EQ(gateLog.triggers.size(), 2u);
    ASSERT_FALSE(bikeLog.triggers.empty());
    EXPECT_EQ(bike.getComponent<Recorder>()->triggers.size(), 2u);
}

// Box triggers against boxes are answered without Bullet's contact points, every other
// shape through them; both must tell the same story: one entry per collider that enters,
// none while it stays inside (even asleep), another after it left and came back.
TEST_F(ContactEventsTest, TriggerShapesAgreeOnEntriesAndStays) {
    makeGround();
    for (const bool sphere : {false, true}) {
        SCOPED_TRACE(sphere ? "sphere trigger" : "box trigger");
        GameObject& gate = engine.createObject("Gate");
        gate.transform().setPosition(Vec3(0, 1, 10));
        if (sphere) gate.addComponent<SphereCollider>().radius = 1.5f;
        else gate.addComponent<BoxCollider>(Vec3(3, 3, 3));
        gate.getComponent<Collider>()->isTrigger = true;
        Recorder& gateLog = gate.addComponent<Recorder>();
        // A body of two boxes, like the bike's chassis.
        GameObject& bike = engine.createObject("Bike");
        bike.transform().setPosition(Vec3(0, 0.8f, 0));
        bike.addComponent<BoxCollider>(Vec3(0.4f, 0.6f, 1.6f));
        bike.addComponent<BoxCollider>(Vec3(0.4f, 0.4f, 0.5f), Vec3(0, 0.5f, 0));
        Rigidbody& rb = bike.addComponent<Rigidbody>();
        Recorder& bikeLog = bike.addComponent<Recorder>();
        engine.flushLifecycle();

        rb.setVelocity(Vec3(0, 0, 5));
        steps(100);  // rolls into the gate and stops inside it (friction on the ground)
        rb.setVelocity(Vec3(0.0f));
        bike.transform().setPosition(Vec3(0, 0.8f, 10));
        steps(300);  // rests inside long enough to fall asleep
        EXPECT_TRUE(rb.isSleeping());
        EXPECT_EQ(gateLog.triggers, (std::vector<std::string>{"Bike", "Bike"})) << "one per box of the body";
        EXPECT_EQ(bikeLog.triggers.size(), 2u);

        rb.wakeUp();
        steps(5);
        EXPECT_EQ(gateLog.triggers.size(), 2u) << "waking inside is not entering";
        bike.transform().setPosition(Vec3(0, 0.8f, 30));  // out
        steps(5);
        bike.transform().setPosition(Vec3(0, 0.8f, 10));  // and back in
        steps(5);
        EXPECT_EQ(gateLog.triggers.size(), 4u);
        engine.destroy(gate);
        engine.destroy(bike);
        steps(1);
    }
}

TEST_F(ContactEventsTest, CollisionEnterNamesTheOtherColliderOnce) {
    GameObject& ground = makeGround();
    Rigidbody& box = makeBox("Crate", Vec3(0, 3, 0), Vec3(1), 5.0f);
    Recorder& boxLog = box.gameObject().addComponent<Recorder>();
    Recorder& groundLog = ground.addComponent<Recorder>();
    steps(100);  // falls, lands, rests
    ASSERT_EQ(boxLog.collisions.size(), 1u);
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    const Collision& c = boxLog.collisions[0];
    EXPECT_EQ(&c.gameObject(), &ground);
    EXPECT_EQ(c.gameObject().tag(), "street");
    EXPECT_EQ(c.rigidbody(), nullptr);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);   // from the ground towards the crate
    EXPECT_NEAR(c.point.y, 0.0f, 0.1f);  // within the depth of one step's fall
    EXPECT_GT(c.relativeVelocity.y, 5.0f);  // the ground rushes up at the falling crate
    EXPECT_EQ(groundLog.collisions[0].rigidbody(), &box);
    EXPECT_NEAR(groundLog.collisions[0].normal.y, -1.0f, 1e-3f);
    EXPECT_TRUE(boxLog.triggers.empty());
}

TEST_F(ContactEventsTest, IgnoredLayersPassThrough) {
    makeGround();
    world.setIgnoreLayerCollision(0, 8);
    Rigidbody& ghost = makeBox("Ghost", Vec3(0, 3, 0), Vec3(1), 1.0f);
    ghost.gameObject().setLayer(8);
    Rigidbody& solid = makeBox("Solid", Vec3(3, 3, 0), Vec3(1), 1.0f);
    steps(100);
    EXPECT_LT(ghost.position().y, -5.0f);
    EXPECT_NEAR(solid.position().y, 0.5f, 0.05f);
    EXPECT_FALSE(world.layersCollide(8, 0));
    EXPECT_TRUE(world.layersCollide(8, 8));
    // Moving a resting body onto an ignored layer drops its existing contact too.
    solid.gameObject().setLayer(8);
    steps(50);
    EXPECT_LT(solid.position().y, -1.0f);
}

TEST_F(ContactEventsTest, RaycastHonoursLayerMaskTriggersAndDistance) {
    makeGround();
    GameObject& wall = engine.createObject("Wall");
    wall.setLayer(9);
    wall.transform().setPosition(Vec3(0, 1, 5));
    wall.addComponent<BoxCollider>(Vec3(4, 2, 0.2f));
    GameObject& zone = engine.createObject("Zone");
    zone.transform().setPosition(Vec3(0, 1, 2));
    zone.addComponent<BoxCollider>(Vec3(4, 2, 0.2f)).isTrigger = true;
    Rigidbody& crate = makeBox("Crate", Vec3(0, 1, 8), Vec3(1), 1.0f);
    crate.useGravity = false;
    crate.gameObject().setLayer(10);
    // A trigger riding on the crate, reaching half a metre in front of it.
    GameObject& sensor = engine.createObject("Sensor", &crate.transform());
    sensor.setLayer(10);
    sensor.addComponent<BoxCollider>(Vec3(2)).isTrigger = true;
    engine.flushLifecycle();

    struct Case {
        LayerMask mask;
        bool triggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const std::vector<Case> cases = {
        {kAllLayers, false, 100.0f, "Wall", 4.8f},
        {kAllLayers, true, 100.0f, "Zone", 1.8f},
        {layerBit(9), false, 100.0f, "Wall", 4.8f},
        {layerBit(10), false, 100.0f, "Crate", 7.4f},
        {layerMask({0, 10}), false, 100.0f, "Crate", 7.4f},
        {layerBit(10), true, 100.0f, "Sensor", 6.9f},
        {layerBit(0), false, 100.0f, nullptr, 0.0f},  // the trigger is on layer 0 but skipped
        {kAllLayers, false, 4.0f, nullptr, 0.0f},
        {kNoLayers, true, 100.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = world.raycast(Vec3(0, 1, 0.1f), Vec3(0, 0, 2), c.maxDistance, c.mask, hit, c.triggers);
        ASSERT_EQ(got, c.expected != nullptr) << "mask " << c.mask;
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    RaycastHit down;
    ASSERT_TRUE(world.raycast(Vec3(20, 5, 0), Vec3(0, -1, 0), 10.0f, kAllLayers, down));
    EXPECT_EQ(down.collider->gameObject().name(), "Ground");
    EXPECT_EQ(down.rigidbody(), nullptr);
    EXPECT_NEAR(down.distance, 5.0f, 1e-3f);
}

} // namespace
} // namespace skid::test
