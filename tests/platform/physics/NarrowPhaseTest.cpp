// The world answers some of Bullet's narrow phase itself: a body's spheres and capsules
// against box triggers (no manifold per part from GJK), parts against triangle meshes
// (triangles that cannot touch skipped before GJK) and spheres and capsules against boxes
// (GJK skipped while they are apart). Both must ride exactly as Bullet's own
// algorithms do, bit for bit: the manifolds of trigger pairs are still taken and given back
// when Bullet would, because the solver meets the responding pairs in the array's order.
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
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

struct Scene {
    Engine& engine;
    std::vector<std::string>& entries;
    int& step;
    std::vector<Rigidbody*> bodies;

    GameObject& body(const std::string& name, const Vec3& at, float mass) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<Rigidbody>().mass = mass;
        bodies.push_back(o.getComponent<Rigidbody>());
        return o;
    }
    void gate(const std::string& name, const Vec3& at, const Vec3& size) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>(size).isTrigger = true;
        Log& log = o.addComponent<Log>();
        log.out = &entries;
        log.step = &step;
    }
};

using Pairs = std::vector<std::pair<int, int>>;

// Builds the scene (`build` runs before each step, with its number) and rides it for `n`
// steps, with Bullet's own algorithms for the shape pairs `bullets` when asked.
Ride ride(const std::function<void(Scene&, int)>& build, const Pairs& bullets, bool bulletsOwn, int n = 150) {
    Engine engine;
    engine.log().setEcho(false);
    PhysicsWorld& world = engine.addSystem<PhysicsWorld>();
    if (bulletsOwn) {
        auto& dispatcher = static_cast<btCollisionDispatcher&>(*world.bulletWorld().getDispatcher());
        btCollisionConfiguration& config = *dispatcher.getCollisionConfiguration();
        for (const auto& [a, b] : bullets)
            dispatcher.registerCollisionCreateFunc(a, b, config.getCollisionAlgorithmCreateFunc(a, b));
    }
    Ride out;
    int step = 0;
    Scene scene{engine, out.entries, step, {}};
    for (step = 0; step < n; ++step) {
        build(scene, step);
        engine.flushLifecycle();
        engine.frame(kStep);
        for (const Rigidbody* rb : scene.bodies) {
            const Vec3 p = rb->transform().position();
            const Quat q = rb->transform().rotation();
            out.poses.insert(out.poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        out.manifolds.push_back(world.bulletWorld().getDispatcher()->getNumManifolds());
    }
    return out;
}

void expectSameRide(const Ride& ours, const Ride& bullet) {
    EXPECT_EQ(ours.manifolds, bullet.manifolds);
    EXPECT_EQ(ours.poses, bullet.poses);
    EXPECT_EQ(ours.entries, bullet.entries);
}

// A wreck (a box and two wheel spheres) tumbles through a row of gates, a thrown limb (a
// capsule) flies through them, and a stack of two crates, built while the wreck stands in the
// first gate, settles beside them: its contacts share the manifold array with the gates'.
TEST(NarrowPhase, TriggerPartsRideExactlyAsBulletsOwnCompoundAlgorithm) {
    const auto build = [](Scene& s, int step) {
        if (step == 0) {
            GameObject& ground = s.engine.createObject("Ground");
            ground.addComponent<BoxCollider>(Vec3(400, 2, 400), Vec3(0, -1, 0));
            for (int i = 0; i < 6; ++i)
                s.gate("Gate" + std::to_string(i), Vec3(0, 1.5f, 3.0f * static_cast<float>(i)), Vec3(4, 3, 0.5f));
            GameObject& wreck = s.body("Wreck", Vec3(0, 0.6f, 0), 150.0f);
            wreck.addComponent<BoxCollider>(Vec3(0.4f, 0.3f, 1.2f));
            wreck.addComponent<SphereCollider>(0.3f, Vec3(0, 0, 0.6f));
            wreck.addComponent<SphereCollider>(0.3f, Vec3(0, 0, -0.6f));
            GameObject& limb = s.body("Limb", Vec3(0.8f, 1.5f, -2.0f), 5.0f);
            limb.addComponent<CapsuleCollider>(0.08f, 0.5f, 2);
            s.engine.flushLifecycle();
            s.bodies[0]->setVelocity(Vec3(0.3f, 2.0f, 6.0f));
            s.bodies[0]->setAngularVelocity(Vec3(3.0f, 0.5f, 1.0f));
            s.bodies[1]->setVelocity(Vec3(0, 3.0f, 8.0f));
            s.bodies[1]->setAngularVelocity(Vec3(0, 6.0f, 9.0f));
        }
        if (step == 3)
            for (const auto& [name, y] : {std::pair{"Low", 0.5f}, std::pair{"High", 1.5f}})
                s.body(name, Vec3(1.2f, y, 6.0f), 20.0f).addComponent<BoxCollider>(Vec3(1));
    };
    const Pairs compoundAgainstBox{{COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}, {BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE}};
    const Ride ours = ride(build, compoundAgainstBox, false);
    expectSameRide(ours, ride(build, compoundAgainstBox, true));
    // The ride went where it should: both bodies through gates.
    const auto entered = [&](const std::string& who) {
        for (const std::string& e : ours.entries)
            if (e.find("<" + who) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(entered("Wreck"));
    EXPECT_TRUE(entered("Limb"));
}

// Boxes, spheres and capsules thrown onto a bumpy slope of triangles and a wall, sliding and
// tumbling against each other on it.
TEST(NarrowPhase, PartsOnTriangleMeshesRideExactlyAsBulletsOwnAlgorithm) {
    const auto build = [](Scene& s, int step) {
        if (step == 0) {
            std::vector<Vec3> vertices;
            std::vector<std::uint32_t> indices;
            constexpr int kCells = 24;
            for (int z = 0; z <= kCells; ++z)
                for (int x = 0; x <= kCells; ++x) {
                    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
                    vertices.emplace_back(fx - 12.0f, 0.15f * std::sin(1.7f * fx) * std::cos(1.3f * fz) - 0.2f * fz, fz - 4.0f);
                }
            for (std::uint32_t z = 0; z < kCells; ++z)
                for (std::uint32_t x = 0; x < kCells; ++x) {
                    const std::uint32_t i = z * (kCells + 1) + x;
                    indices.insert(indices.end(), {i, i + kCells + 1, i + 1, i + 1, i + kCells + 1, i + kCells + 2});
                }
            s.engine.createObject("Slope").addComponent<MeshCollider>(vertices, indices);
            s.engine.createObject("Wall")
                .addComponent<MeshCollider>(std::vector<Vec3>{{3, -6, -4}, {3, 3, -4}, {3, 3, 20}, {3, -6, 20}},
                                            std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
        }
        if (step % 10 == 0 && step < 60) {
            const float f = static_cast<float>(step / 10);
            const Vec3 at(-2.0f + 0.9f * f, 1.5f, 0.5f * f);
            GameObject& o = s.body("Part" + std::to_string(step), at, 10.0f);
            switch (step / 10 % 3) {
            case 0: o.addComponent<BoxCollider>(Vec3(0.5f, 0.3f, 0.9f)); break;
            case 1: o.addComponent<CapsuleCollider>(0.1f, 0.6f, 0); break;
            default:
                o.addComponent<SphereCollider>(0.25f);
                o.addComponent<BoxCollider>(Vec3(0.3f), Vec3(0, 0.3f, 0));
            }
            s.engine.flushLifecycle();
            s.bodies.back()->setVelocity(Vec3(2.0f, 0.0f, 1.0f + f));
            s.bodies.back()->setAngularVelocity(Vec3(1.0f + f, 2.0f, -f));
        }
    };
    const Pairs partsAgainstMeshes{{BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE},
                                   {SPHERE_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE},
                                   {CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE}};
    const Ride ours = ride(build, partsAgainstMeshes, false, 200);
    expectSameRide(ours, ride(build, partsAgainstMeshes, true, 200));
    // All six came to lie on the slope, none fell through it.
    const size_t lastStep = ours.poses.size() - 6 * 7;
    for (size_t body = 0; body < 6; ++body) EXPECT_GT(ours.poses[lastStep + 7 * body + 1], -5.5f) << body;
}

// Limbs and balls thrown at a barrier and a flight of steps, tumbling down them and
// against each other: most steps their bounds meet a box they do not touch.
TEST(NarrowPhase, SpheresAndCapsulesAgainstBoxesRideExactlyAsBulletsOwnAlgorithm) {
    const auto build = [](Scene& s, int step) {
        if (step == 0) {
            s.engine.createObject("Ground").addComponent<BoxCollider>(Vec3(400, 2, 400), Vec3(0, -1, 0));
            GameObject& barrier = s.engine.createObject("Barrier");
            barrier.transform().setPositionAndRotation(Vec3(0, 1, 8), euler(0, 20, 0));
            barrier.addComponent<BoxCollider>(Vec3(10, 2, 0.5f));
            for (int i = 0; i < 4; ++i) {
                GameObject& stair = s.engine.createObject("Step" + std::to_string(i));
                stair.transform().setPosition(Vec3(-3.0f, 0.25f * static_cast<float>(i + 1), 2.0f + 0.6f * static_cast<float>(i)));
                stair.addComponent<BoxCollider>(Vec3(2, 0.5f * static_cast<float>(i + 1), 0.6f));
            }
        }
        if (step % 8 == 0 && step < 64) {
            const float f = static_cast<float>(step / 8);
            GameObject& o = s.body("Thrown" + std::to_string(step), Vec3(-3.5f + f, 2.5f, 0.0f), 8.0f);
            switch (step / 8 % 3) {
            case 0: o.addComponent<CapsuleCollider>(0.09f, 0.5f, 2); break;
            case 1: o.addComponent<SphereCollider>(0.2f); break;
            default:
                o.addComponent<CapsuleCollider>(0.07f, 0.4f, 0);
                o.addComponent<SphereCollider>(0.12f, Vec3(0, 0.2f, 0));
            }
            s.engine.flushLifecycle();
            s.bodies.back()->setVelocity(Vec3(0.5f, 1.0f, 6.0f + f));
            s.bodies.back()->setAngularVelocity(Vec3(4.0f, 1.0f + f, 2.0f));
        }
    };
    const Pairs roundAgainstBox{{SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}, {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE},
                                {CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}, {BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}};
    const Ride ours = ride(build, roundAgainstBox, false, 220);
    expectSameRide(ours, ride(build, roundAgainstBox, true, 220));
    // They met the barrier: none is past it.
    const size_t lastStep = ours.poses.size() - 8 * 7;
    for (size_t body = 0; body < 8; ++body) EXPECT_LT(ours.poses[lastStep + 7 * body + 2], 9.0f) << body;
}

// The distance from a segment to a box against the least over many points along it.
TEST(NarrowPhase, SegmentToBoxDistanceIsTheLeastAlongTheSegment) {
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
