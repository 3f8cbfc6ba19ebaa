#pragma once
// A small headless world for bike tests and tools: an Engine with physics and scripted
// input, flat ground (tag "street"), a 10 degree slope, a jump ramp, a wall, and one bike
// built by BikeFactory from assets/data/bikes/sport.json. One frame is one fixed step
// (0.02 s), so every run is repeatable.
//
// World layout (metres, ground top at y = 0, bikes ride along +Z):
//   lane x = 0      long straight; the ground is 10 km square
//   lane x = 30     jump ramp, 15 degrees, from z = -4 (ground) to z = +4 (2.07 m high),
//                   solid below its upper half
//   lane x = 60     slope of 10 degrees, from z = -30 up to z = +30
//   wall            10 m wide, 4 m high, across z = 20 at x = -40
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeFactory.h"

namespace skid::test {

inline constexpr float kStep = 0.02f;
// Height of the bike's origin above the ground when it rests on its suspension.
inline constexpr float kBikeRestHeight = 0.958f;
inline constexpr float kRampLaneX = 30.0f;
inline constexpr float kSlopeLaneX = 60.0f;
inline constexpr float kWallX = -40.0f;

// The bike description every test rides; fails the calling test when it cannot load.
BikeDescription sportBike();

class BikeFixture {
public:
    // The bike stands at `start` (on the ground when y is 0) facing `yawDeg` about +Y, and
    // waits `settleSeconds` without control, as it does through a race's countdown (the rear
    // tyre's grip divisor starts at 0 and needs those seconds to settle near 1).
    explicit BikeFixture(Vec3 start = Vec3(0.0f, 0.0f, -4800.0f), float yawDeg = 0.0f,
                         const BikeDescription& description = sportBike(), float settleSeconds = 3.0f);

    Engine engine;
    PhysicsWorld* physics = nullptr;
    Input* input = nullptr;
    ScriptedInput* script = nullptr;
    BikeParts parts;

    BikeControl& bike() const { return *parts.control; }
    Rigidbody& body() const { return *parts.body; }
    Vec3 position() const;
    float speed() const { return bike().speed; }

    // Rider input through the scripted devices (the bike is put under control).
    void throttle(float vertical);
    void steer(float horizontal);
    void handbrake(bool on);
    void boost(bool on);
    void release();

    void step(int frames = 1);
    void run(float seconds);
    // Steps until `done` holds or `limit` seconds pass; returns the seconds taken, or -1.
    float runUntil(const std::function<bool()>& done, float limit);

    // Game time since the bike was built.
    float seconds() const { return static_cast<float>(engine.time().timeSinceLevelLoad()); }

private:
    void buildWorld();
    void buildGround();
    GameObject& staticBox(const std::string& name, const Vec3& size, const Vec3& centre, const Quat& rotation);
};

} // namespace skid::test
