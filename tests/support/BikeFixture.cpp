/*
 * Builds the test world and drives one bike through it. The constructor hands a scripted device to
 * the input system, adds physics and the static scenery, places the bike and lets it settle. A
 * test then sets axes and keys on that device, and nothing moves until step, run or runUntil
 * passes frames of kStep to the engine. release puts the controls back to neutral.
 */
#include "tests/support/BikeFixture.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestAssets.h"

namespace skid::test {

BikeDescription sportBike() {
    LoadResult<BikeDescription> r = loadBikeDescription(assetPath("data/bikes/sport.json"));
    if (!r.ok()) throw std::runtime_error(r.error().message());
    return r.value();
}

BikeFixture::BikeFixture(Vec3 start, float yawDeg, const BikeDescription& description, float settleSeconds) {
    auto backend = std::make_unique<ScriptedInput>();
    // The raw pointer is taken before the move below, which leaves `backend` null. It is borrowed:
    // the device belongs to whoever received the unique_ptr.
    script = backend.get();
    input = &engine.addSystem<Input>(std::move(backend));
    physics = &engine.addSystem<PhysicsWorld>();
    buildWorld();
    const Vec3 origin = start + Vec3(0.0f, kBikeRestHeight, 0.0f);
    parts = BikeFactory::build(engine, description, origin, euler(0.0f, yawDeg, 0.0f));
    engine.flushLifecycle();
    run(settleSeconds);
}

GameObject& BikeFixture::staticBox(const std::string& name, const Vec3& size, const Vec3& centre,
                                   const Quat& rotation) {
    GameObject& o = engine.createObject(name);
    o.setTag("street");
    o.transform().setPositionAndRotation(centre, rotation);
    o.addComponent<BoxCollider>(size);
    return o;
}

// The ground is a 10 km mesh of 100 m squares: a ray against one huge box is imprecise in
// Bullet's convex cast, a triangle is exact.
void BikeFixture::buildGround() {
    constexpr int kCells = 100;
    constexpr float kCell = 100.0f;
    constexpr float kHalf = kCells * kCell / 2.0f;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i <= kCells; ++i)
        for (int j = 0; j <= kCells; ++j)
            vertices.emplace_back(-kHalf + static_cast<float>(i) * kCell, 0.0f, -kHalf + static_cast<float>(j) * kCell);
    // Matches the order of the loops above, where j runs fastest over 101 vertices a row: at(1, 2)
    // is 1 * 101 + 2 = 103.
    const auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * (kCells + 1) + j); };
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            // Front faces up: (b - a) x (c - a) points along +Y.
            indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            indices.insert(indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    }
    GameObject& ground = engine.createObject("Ground");
    ground.setTag("street");
    ground.addComponent<MeshCollider>(std::move(vertices), std::move(indices));
}

void BikeFixture::buildWorld() {
    buildGround();
    // Boxes tilted nose-up so that their top face starts at the ground.
    staticBox("Ramp", Vec3(6.0f, 0.5f, 8.0f), Vec3(kRampLaneX, 0.794f, 0.0f), euler(-15.0f, 0.0f, 0.0f));
    // Solid under its high end: a bike coming from behind meets a face instead of wedging
    // itself under the slab.
    staticBox("RampBase", Vec3(6.0f, 1.3f, 3.0f), Vec3(kRampLaneX, 0.65f, 2.5f), Quat(1, 0, 0, 0));
    // The centre height puts the low edge of the top face at y = 0: half the length gives 30 * sin
    // 10 = 5.209, half the thickness 0.5 * cos 10 = 0.492, and 5.209 - 0.492 = 4.717. A new size
    // or angle needs a new height.
    staticBox("Slope", Vec3(10.0f, 1.0f, 60.0f), Vec3(kSlopeLaneX, 4.717f, 0.0f), euler(-10.0f, 0.0f, 0.0f));
    staticBox("Wall", Vec3(10.0f, 4.0f, 1.0f), Vec3(kWallX, 2.0f, 20.0f), Quat(1, 0, 0, 0));
}

Vec3 BikeFixture::position() const { return parts.root->transform().position(); }

void BikeFixture::throttle(float vertical) {
    bike().activeControl = true;
    script->setAxis("Vertical", vertical);
}

void BikeFixture::steer(float horizontal) {
    bike().activeControl = true;
    script->setAxis("Horizontal", horizontal);
}

void BikeFixture::handbrake(bool on) {
    bike().activeControl = true;
    script->holdKey(Key::Space, on);
    script->setButton("Jump", on);
}

void BikeFixture::boost(bool on) {
    bike().activeControl = true;
    script->holdKey(Key::LeftShift, on);
}

// Goes through handbrake and boost, which set activeControl, so the bike stays under control with
// neutral input; it does not return to the uncontrolled state of the settling time.
void BikeFixture::release() {
    script->setAxis("Vertical", 0.0f);
    script->setAxis("Horizontal", 0.0f);
    handbrake(false);
    boost(false);
}

void BikeFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) engine.frame(kStep);
}

// Adding 0.5 rounds to the nearest frame, so 3 s gives 150 frames even if the division lands just
// below 150.
void BikeFixture::run(float seconds) { step(static_cast<int>(seconds / kStep + 0.5f)); }

// Steps before it asks, so a condition that already holds still costs one frame, and a limit of 0
// returns -1 without stepping.
float BikeFixture::runUntil(const std::function<bool()>& done, float limit) {
    const float start = seconds();
    while (seconds() - start < limit) {
        step();
        if (done()) return seconds() - start;
    }
    return -1.0f;
}

} // namespace skid::test
