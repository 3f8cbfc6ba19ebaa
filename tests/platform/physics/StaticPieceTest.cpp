// Static pieces (no body) are mirrored into Bullet once and then only when they move: these
// cases move them long after they were first placed, in every way game code can.
#include <cstdint>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/NearbyGround.h"
#include "platform/physics/TriangleMeshCache.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace skid::test {
namespace {

class Entered : public Component {
public:
    std::vector<std::string> names;
    void onTriggerEnter(Collider& other) override { names.push_back(other.gameObject().name()); }
};

class StaticPieceTest : public PhysicsFixture {
protected:
    // A row of still boxes, as a track's scenery is; the one under test is "Piece".
    GameObject& makePieces(GameObject* parent = nullptr) {
        for (int i = 0; i < 50; ++i) {
            GameObject& o = engine.createObject("Filler" + std::to_string(i));
            o.transform().setPosition(Vec3(100.0f + 3.0f * static_cast<float>(i), 0, 0));
            o.addComponent<BoxCollider>(Vec3(1));
        }
        GameObject& piece = engine.createObject("Piece", parent ? &parent->transform() : nullptr);
        piece.transform().setPosition(Vec3(0, 0, 0));
        piece.addComponent<BoxCollider>(Vec3(1));
        engine.flushLifecycle();
        steps(20);  // long since placed and settled
        return piece;
    }

    std::string hitAt(const Vec3& x) {
        RaycastHit hit;
        if (!world.raycast(x + Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f, kAllLayers, hit)) return "";
        return hit.collider->gameObject().name();
    }
};

TEST_F(StaticPieceTest, MovedPiecesAreFoundWhereTheyNowStand) {
    struct Case {
        const char* how;
        bool parented;
    };
    for (const Case& c : std::vector<Case>{{"moved itself", false}, {"moved through its parent", true}}) {
        SCOPED_TRACE(c.how);
        GameObject* holder = c.parented ? &engine.createObject("Holder") : nullptr;
        GameObject& piece = makePieces(holder);
        ASSERT_EQ(hitAt(Vec3(0)), "Piece");
        Transform& mover = holder ? holder->transform() : piece.transform();
        mover.setPosition(Vec3(0, 0, 20));
        steps(1);
        EXPECT_EQ(hitAt(Vec3(0)), "");
        EXPECT_EQ(hitAt(Vec3(0, 0, 20)), "Piece");
        // A second move after it settled again is seen too.
        mover.setPosition(Vec3(0, 0, 40));
        steps(1);
        EXPECT_EQ(hitAt(Vec3(0, 0, 20)), "");
        EXPECT_EQ(hitAt(Vec3(0, 0, 40)), "Piece");
        engine.destroy(piece);
        if (holder) engine.destroy(*holder);
        steps(1);
    }
}

// A scene's pieces and triggers go into the ray trees all at once, in a shuffled order: every
// one of a count that is no power of two must be found where it stands. Pieces that leave do
// so lazily; none may be found once gone, whether some or all of them went.
TEST_F(StaticPieceTest, EveryPieceFiledAtOnceIsFoundByRaysUntilItGoes) {
    constexpr int kPieces = 37;
    for (int i = 0; i < kPieces; ++i) {
        GameObject& o = engine.createObject("Piece" + std::to_string(i));
        o.transform().setPosition(Vec3(3.0f * static_cast<float>(i), 0, 0));
        o.addComponent<BoxCollider>(Vec3(1));
        GameObject& gate = engine.createObject("Gate" + std::to_string(i));
        gate.transform().setPosition(Vec3(3.0f * static_cast<float>(i), 0, 10));
        gate.addComponent<BoxCollider>(Vec3(1)).isTrigger = true;
    }
    engine.flushLifecycle();
    steps(1);
    for (int i = 0; i < kPieces; ++i) {
        const float x = 3.0f * static_cast<float>(i);
        EXPECT_EQ(hitAt(Vec3(x, 0, 0)), "Piece" + std::to_string(i));
        RaycastHit hit;
        ASSERT_TRUE(world.raycast(Vec3(x, 5, 10), Vec3(0, -1, 0), 10.0f, kAllLayers, hit, true)) << i;
        EXPECT_EQ(hit.collider->gameObject().name(), "Gate" + std::to_string(i));
    }
    for (int i = 0; i < kPieces; i += 2) engine.destroy(*engine.find("Piece" + std::to_string(i)));
    for (int i = 0; i < kPieces; ++i) engine.destroy(*engine.find("Gate" + std::to_string(i)));
    steps(1);
    for (int i = 0; i < kPieces; ++i) {
        const float x = 3.0f * static_cast<float>(i);
        EXPECT_EQ(hitAt(Vec3(x, 0, 0)), i % 2 ? "Piece" + std::to_string(i) : "") << i;
        RaycastHit hit;
        EXPECT_FALSE(world.raycast(Vec3(x, 5, 10), Vec3(0, -1, 0), 10.0f, kAllLayers, hit, true)) << i;
    }
}

// A piece rides on a body that comes above it and is a static piece again once the body goes,
// however many colliders come and go in between (each a full pass that skips the still
// pieces' look up their hierarchy).
TEST_F(StaticPieceTest, PieceTakesABodyThatComesAboveItAndLetsItGoWhenItGoes) {
    GameObject& holder = engine.createObject("Holder");
    holder.transform().setPosition(Vec3(0, 0, 60));
    GameObject& piece = makePieces(&holder);
    const auto bodyUnder = [&](const Vec3& at) {
        RaycastHit hit;
        EXPECT_TRUE(world.raycast(at + Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f, kAllLayers, hit));
        return hit.rigidbody();
    };
    const Vec3 at = piece.transform().position();
    EXPECT_EQ(bodyUnder(at), nullptr);
    Rigidbody& body = holder.addComponent<Rigidbody>();
    body.isKinematic = true;
    engine.flushLifecycle();
    steps(1);
    EXPECT_EQ(bodyUnder(at), &body);
    GameObject& late = engine.createObject("Late");
    late.transform().setPosition(Vec3(-50, 0, 0));
    late.addComponent<BoxCollider>(Vec3(1));
    engine.flushLifecycle();
    steps(1);
    EXPECT_EQ(bodyUnder(at), &body) << "a collider that came left the piece on its body";
    body.setEnabled(false);
    steps(1);
    EXPECT_EQ(bodyUnder(at), nullptr);
    EXPECT_EQ(hitAt(at), "Piece");
}

// Static pieces stay out of Bullet's list of objects, which its island pass walks every step,
// and the bodies keep the order they would have in it with the pieces there: Bullet fills a
// removed body's place with the last object, and the solver meets the contacts in that order.
TEST_F(StaticPieceTest, PiecesStayOutOfBulletsObjectListAndBodiesKeepItsOrder) {
    for (const char* name : {"A", "B", "C"}) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(Vec3(static_cast<float>(name[0] - 'A') * 10.0f, 50.0f, 0.0f));
        o.addComponent<BoxCollider>(Vec3(1));
        o.addComponent<Rigidbody>();
    }
    engine.flushLifecycle();
    steps(1);
    GameObject& piece = makePieces();  // filed after the bodies: last in Bullet's own list
    engine.destroy(*engine.find("A"));
    steps(1);
    std::vector<std::string> listed;
    const btCollisionObjectArray& objects = world.bulletWorld().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        listed.push_back(static_cast<const Rigidbody*>(objects[i]->getUserPointer())->gameObject().name());
    EXPECT_EQ(listed, (std::vector<std::string>{"B", "C"})) << "the last piece took A's place, not C";
    EXPECT_EQ(hitAt(piece.transform().position()), "Piece") << "the pieces are still in the world";
}

TEST_F(StaticPieceTest, LayerChangeAndReEnableAfterSettlingTakeEffect) {
    world.setIgnoreLayerCollision(0, 5, true);
    GameObject& piece = makePieces();
    Rigidbody& crate = makeBox("Crate", Vec3(0, 1.0f, 0), Vec3(1), 5.0f);
    steps(25);
    ASSERT_NEAR(crate.transform().position().y, 1.0f, 0.05f) << "rests on the piece";
    piece.setLayer(5);  // now ignored by the crate's layer: it falls through
    steps(25);
    EXPECT_LT(crate.transform().position().y, 0.0f);
    engine.destroy(crate.gameObject());

    Collider& box = *piece.getComponent<Collider>();
    box.setEnabled(false);
    piece.transform().setPosition(Vec3(0, 0, 10));  // moved while out of the world
    steps(1);
    box.setEnabled(true);
    steps(1);
    EXPECT_EQ(hitAt(Vec3(0, 0, 10)), "Piece");
    EXPECT_EQ(hitAt(Vec3(0)), "");
}

TEST_F(StaticPieceTest, TriggerMovedOntoAStillBodyReportsTheEntry) {
    makeGround();
    Rigidbody& crate = makeBox("Crate", Vec3(0, 0.5f, 0), Vec3(1), 5.0f);
    GameObject& gate = makePieces();
    gate.getComponent<Collider>()->setEnabled(false);
    auto& volume = gate.addComponent<BoxCollider>(Vec3(4, 4, 1));
    volume.isTrigger = true;
    Entered& log = gate.addComponent<Entered>();
    gate.transform().setPosition(Vec3(0, 0.5f, 30));
    steps(20);
    ASSERT_TRUE(log.names.empty());
    gate.transform().setPosition(Vec3(0, 0.5f, 0));  // over the resting crate
    steps(2);
    EXPECT_EQ(log.names, std::vector<std::string>{"Crate"});
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

// A wheel keeps the pieces round its last ray between steps; whatever happens to them since
// must still be seen by its next ray.
TEST_F(StaticPieceTest, WheelSeesPiecesThatMovedCameOrWentUnderIt) {
    GameObject& piece = makePieces();
    piece.transform().setLocalScale(Vec3(8, 1, 8));
    const Bike bike = buildTestBike(engine, Vec3(0, 0.5f + 0.35f, 0));  // wheels just touching
    bike.body->isKinematic = true;
    const auto groundName = [&]() -> std::string {
        steps(1);
        WheelHit hit;
        return bike.rear->getGroundHit(hit) ? hit.collider->gameObject().name() : "";
    };
    ASSERT_EQ(groundName(), "Piece");
    piece.transform().setPosition(Vec3(0, 0, 30));
    EXPECT_EQ(groundName(), "") << "moved away";
    GameObject& fresh = engine.createObject("Fresh");
    fresh.addComponent<BoxCollider>(Vec3(8, 1, 8));
    EXPECT_EQ(groundName(), "Fresh") << "built under it";
    engine.destroy(fresh);
    EXPECT_EQ(groundName(), "") << "destroyed";
    piece.transform().setPosition(Vec3(0, 0, 0));
    EXPECT_EQ(groundName(), "Piece") << "moved back";
    GameObject& gate = engine.createObject("Gate");
    gate.transform().setPosition(Vec3(0, 0.3f, 0));
    gate.addComponent<BoxCollider>(Vec3(4, 4, 4)).isTrigger = true;
    EXPECT_EQ(groundName(), "Piece") << "a trigger round the wheels is no ground";
}

// A crash probe keeps the static pieces round its last look: walking its ray along a row of
// pieces and triggers that come, move and go under it, it must hit what the plain ray hits.
TEST_F(StaticPieceTest, ARayThatKeepsItsNeighboursHitsWhatThePlainRayHits) {
    makePieces();
    for (int i = 0; i < 20; ++i) {
        GameObject& gate = engine.createObject("Gate" + std::to_string(i));
        gate.transform().setPosition(Vec3(101.5f + 6.0f * static_cast<float>(i), 0, 0));
        gate.addComponent<BoxCollider>(Vec3(0.5f, 3, 3)).isTrigger = true;
    }
    engine.flushLifecycle();
    steps(5);
    NearbyGround kept;
    const auto name = [](bool hit, const RaycastHit& h) { return hit ? h.collider->gameObject().name() : std::string(); };
    int hits = 0;
    for (int k = 0; k < 400; ++k) {
        const float x = -5.0f + 0.6f * static_cast<float>(k);
        // Each change stands within the few metres ahead that the kept pieces cover.
        const bool change = k == 200 || k == 230 || k == 260 || k == 290;
        if (k == 200) engine.destroy(*engine.find("Filler6"));  // at x 118
        if (k == 230) engine.find("Gate12")->transform().setPosition(Vec3(x + 1.0f, 0, 0));
        if (k == 260 || k == 290) {
            GameObject& late = engine.createObject(k == 260 ? "LateGate" : "LateBox");
            late.transform().setPosition(Vec3(x + 1.2f, 0, 0));
            late.addComponent<BoxCollider>(Vec3(0.5f, 3, 3)).isTrigger = k == 260;
        }
        if (change) steps(1);
        const Vec3 from(x, 0.2f, 0), ahead(1, -0.25f, 0);
        RaycastHit plain, near;
        const bool p = world.raycast(from, ahead, 1.5f, kAllLayers, plain, true);
        const bool n = world.raycast(from, ahead, 1.5f, kAllLayers, near, true, kept);
        ASSERT_EQ(name(n, near), name(p, plain)) << "at x " << x;
        if (p) {
            EXPECT_FLOAT_EQ(near.distance, plain.distance) << "at x " << x;
        }
        hits += p ? 1 : 0;
    }
    EXPECT_GT(hits, 100) << "the walk meets pieces and gates";
}

// A scene built again (a retried race) finds the collision trees of its meshes made already;
// the copy answers rays exactly as the first did, and a different mesh gets a tree of its own.
TEST_F(StaticPieceTest, MeshBuiltAgainSharesItsTreeAndAnswersTheSame) {
    const auto ramp = [&](float lift) {
        GameObject& o = engine.createObject("Ramp");
        o.addComponent<MeshCollider>(std::vector<Vec3>{{-5, 0, -5}, {-5, lift, 5}, {5, lift, 5}, {5, 0, -5}},
                                     std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
        engine.flushLifecycle();
        return &o;
    };
    const auto heightAt = [&](float z) {
        RaycastHit hit;
        // A long ray walks the mesh's tree; a short one reads its grid.
        const bool far = world.raycast(Vec3(1, 20, z), Vec3(0, -1, 0), 40.0f, kAllLayers, hit);
        RaycastHit near;
        const bool close = world.raycast(Vec3(1, hit.point.y + 0.5f, z), Vec3(0, -1, 0), 1.0f, kAllLayers, near);
        EXPECT_TRUE(far && close);
        EXPECT_EQ(near.point.y, hit.point.y);
        return hit.point.y;
    };
    GameObject* first = ramp(2.0f);
    const float before = heightAt(2.5f);
    engine.destroy(*first);
    steps(1);
    GameObject* again = ramp(2.0f);
    EXPECT_EQ(heightAt(2.5f), before);
    EXPECT_EQ(world.triangleMeshes().size(), 1u);
    engine.destroy(*again);
    steps(1);
    ramp(3.0f);
    EXPECT_GT(heightAt(2.5f), before);
    EXPECT_EQ(world.triangleMeshes().size(), 2u);
}

} // namespace
} // namespace skid::test
