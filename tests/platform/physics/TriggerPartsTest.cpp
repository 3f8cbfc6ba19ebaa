// A body's spheres and capsules against box triggers are answered by the world's own overlap
// test; the manifolds Bullet would have made for them are still taken and given back when
// Bullet would, because the solver meets the responding pairs in the manifold array's order.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/Obb.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace skid::test {
namespace {

class Log : public Component {
public:
    std::vector<std::string>* out = nullptr;
    int* step = nullptr;
    void onTriggerEnter(Collider& other) override {
        out->push_back(std::to_string(*step) + " " + gameObject().name() + "<" + other.gameObject().name());
    }
};

// Everything a ride could tell apart: every body's pose each step, the manifold count and
// every trigger entry with its step.
struct Ride {
    std::vector<float> poses;
    std::vector<int> manifolds;
    std::vector<std::string> entries;
};

// A wreck (a box and two wheel spheres) tumbles through a row of gates, a thrown limb (a
// capsule) flies through them, and a stack of two crates, built while the wreck stands in the
// first gate, settles beside them: its contacts share the manifold array with the gates'.
Ride ride(bool bulletsOwnAlgorithm) {
    Engine engine;
    engine.log().setEcho(false);
    PhysicsWorld& world = engine.addSystem<PhysicsWorld>();
    if (bulletsOwnAlgorithm) {
        auto& dispatcher = static_cast<btCollisionDispatcher&>(*world.bulletWorld().getDispatcher());
        btCollisionConfiguration& config = *dispatcher.getCollisionConfiguration();
        for (const auto& [a, b] : {std::pair{COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE},
                                   std::pair{BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE}})
            dispatcher.registerCollisionCreateFunc(a, b, config.getCollisionAlgorithmCreateFunc(a, b));
    }
    Ride out;
    int step = 0;
    GameObject& ground = engine.createObject("Ground");
    ground.addComponent<BoxCollider>(Vec3(400, 2, 400), Vec3(0, -1, 0));
    for (int i = 0; i < 6; ++i) {
        GameObject& gate = engine.createObject("Gate" + std::to_string(i));
        gate.transform().setPosition(Vec3(0, 1.5f, 3.0f * static_cast<float>(i)));
        gate.addComponent<BoxCollider>(Vec3(4, 3, 0.5f)).isTrigger = true;
        Log& log = gate.addComponent<Log>();
        log.out = &out.entries;
        log.step = &step;
    }
    const auto body = [&](const char* name, const Vec3& at, float mass) -> GameObject& {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<Rigidbody>().mass = mass;
        return o;
    };
    GameObject& wreck = body("Wreck", Vec3(0, 0.6f, 0), 150.0f);
    wreck.addComponent<BoxCollider>(Vec3(0.4f, 0.3f, 1.2f));
    wreck.addComponent<SphereCollider>(0.3f, Vec3(0, 0, 0.6f));
    wreck.addComponent<SphereCollider>(0.3f, Vec3(0, 0, -0.6f));
    GameObject& limb = body("Limb", Vec3(0.8f, 1.5f, -2.0f), 5.0f);
    limb.addComponent<CapsuleCollider>(0.08f, 0.5f, 2);
    engine.flushLifecycle();
    wreck.getComponent<Rigidbody>()->setVelocity(Vec3(0.3f, 2.0f, 6.0f));
    wreck.getComponent<Rigidbody>()->setAngularVelocity(Vec3(3.0f, 0.5f, 1.0f));
    limb.getComponent<Rigidbody>()->setVelocity(Vec3(0, 3.0f, 8.0f));
    limb.getComponent<Rigidbody>()->setAngularVelocity(Vec3(0, 6.0f, 9.0f));
    std::vector<Rigidbody*> bodies{wreck.getComponent<Rigidbody>(), limb.getComponent<Rigidbody>()};
    for (step = 0; step < 150; ++step) {
        if (step == 3)
            for (const auto& [name, y] : {std::pair{"Low", 0.5f}, std::pair{"High", 1.5f}}) {
                GameObject& crate = body(name, Vec3(1.2f, y, 6.0f), 20.0f);
                crate.addComponent<BoxCollider>(Vec3(1));
                engine.flushLifecycle();
                bodies.push_back(crate.getComponent<Rigidbody>());
            }
        engine.frame(kStep);
        for (const Rigidbody* rb : bodies) {
            const Vec3 p = rb->transform().position();
            const Quat q = rb->transform().rotation();
            out.poses.insert(out.poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        out.manifolds.push_back(world.bulletWorld().getDispatcher()->getNumManifolds());
    }
    return out;
}

TEST(TriggerParts, RideExactlyAsBulletsOwnCompoundAlgorithm) {
    const Ride bullet = ride(true);
    const Ride ours = ride(false);
    EXPECT_EQ(ours.manifolds, bullet.manifolds);
    EXPECT_EQ(ours.poses, bullet.poses);
    EXPECT_EQ(ours.entries, bullet.entries);
    // The ride went where it should: both bodies through gates.
    const auto entered = [&](const std::string& who) {
        for (const std::string& e : ours.entries)
            if (e.find("<" + who) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(entered("Wreck"));
    EXPECT_TRUE(entered("Limb"));
}

// The distance from a segment to a box against the least over many points along it.
TEST(TriggerParts, SegmentToBoxDistanceIsTheLeastAlongTheSegment) {
    using physics_detail::Obb;
    const Obb box{btVector3(1, 2, 3), btMatrix3x3(btQuaternion(btVector3(1, 2, 0.5f).normalized(), 0.7f)),
                  btVector3(0.5f, 1.0f, 2.0f)};
    struct Case {
        const char* what;
        btVector3 a, b;
        float expected;  // < 0: against sampling only
    };
    const btVector3 x = box.axes.getColumn(0), y = box.axes.getColumn(1), z = box.axes.getColumn(2);
    const btVector3 c = box.centre;
    std::vector<Case> cases{
        {"through the box", c - 5 * x, c + 5 * x, 0.0f},
        {"a point inside", c + 0.2f * y, c + 0.2f * y, 0.0f},
        {"a point off a face", c + 1.5f * x, c + 1.5f * x, 1.0f},
        {"parallel to a face", c + 0.8f * x - 4 * z, c + 0.8f * x + 4 * z, 0.3f},
        {"past an edge", c + 0.8f * x + 1.4f * y - z, c + 0.8f * x + 1.4f * y + z, 0.5f},
        {"ending short of a corner", c + 3 * x + 3 * y + 3 * z, c + 0.5f * x + 1.0f * y + 2.6f * z, 0.6f},
    };
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-4.0f, 4.0f);
    for (int i = 0; i < 200; ++i)
        cases.push_back({"random", c + btVector3(u(rng), u(rng), u(rng)), c + btVector3(u(rng), u(rng), u(rng)), -1.0f});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const float got = box.distanceTo(k.a, k.b);
        float least = INFINITY;
        for (int s = 0; s <= 4000; ++s) {
            const btVector3 p = k.a.lerp(k.b, static_cast<float>(s) / 4000.0f);
            const btVector3 local = box.axes.transpose() * (p - c);
            btVector3 out;
            for (int a = 0; a < 3; ++a) out[a] = std::fmax(std::fabs(local[a]) - box.half[a], 0.0f);
            least = std::fmin(least, out.length());
        }
        // Distance changes no faster than the point moves: the least lies within half a
        // sample's spacing of the least sampled.
        EXPECT_LE(got, least + 1e-5f);
        EXPECT_GE(got, least - 0.5f * (k.b - k.a).length() / 4000.0f - 1e-5f);
        if (k.expected >= 0.0f) {
            EXPECT_NEAR(got, k.expected, 1e-5f);
        }
    }
}

} // namespace
} // namespace skid::test
