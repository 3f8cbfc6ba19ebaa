#pragma once
// A rigid body turned into a two-wheeled bike: two ray-cast wheel colliders (front steers,
// rear drives), a gearbox, an engine rpm model with an efficiency table, a throttle-demanded
// wheel rpm, a rear-grip model for handbrake slides and a boost. The rider never falls over
// sideways: roll is frozen on the body and snapped upright every frame, and lean and
// wheelie are rotations of the visible body only.
//
// Speed everywhere is |v| * 2.7 (m/s in, game units out). Torques are wheel-collider N*m,
// rpm are revolutions per minute, angles degrees, times seconds.
//
// Field names follow the game's rule book so that every rule reads the same in code.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "vehicle/BikeEffects.h"
#include "vehicle/BikeLights.h"
#include "vehicle/BikeParticles.h"
#include "vehicle/BikeSetting.h"
#include "vehicle/BikeSounds.h"
#include "vehicle/BikeWheels.h"
#include "vehicle/ControlMode.h"
#include "vehicle/WheelComponent.h"

namespace skid {

class GameObject;
class RCCUIController;
class Rigidbody;
class Transform;

class BikeControl : public Component {
public:
    using BikeSetting = skid::BikeSetting;

    static constexpr int kFront = 0;
    static constexpr int kRear = 1;

    // ---- Designer and run-time fields, in the rule book's order
    RCCUIController* fakeHorizontalUp = nullptr;    // steering button, positive side
    RCCUIController* fakeHorizontalDown = nullptr;  // steering button, negative side
    RCCUIController* fakeVerticalUp = nullptr;      // throttle button
    RCCUIController* fakeVerticalDown = nullptr;    // brake / reverse button (negative)
    RCCUIController* fakeJump = nullptr;            // handbrake button
    ControlMode controlMode = ControlMode::simple;
    bool activeControl = false;   // obeys rider input (set by the race)
    bool isAIControlled = false;  // inputs are written by a computer driver
    bool tiltControls = false;
    float tiltSen = 1.0f;
    BikeWheels bikeWheels;
    BikeLights bikeLights;
    BikeSounds bikeSounds;
    BikeParticles bikeParticles;
    std::array<GameObject*, 4> Particle{};  // per-wheel particle object, made on first need
    BikeSetting bikeSetting;
    Quat SteerRotation{1.0f, 0.0f, 0.0f, 0.0f};  // handlebar rest local rotation
    bool grounded = true;       // the rear wheel touched ground in the last fixed step
    bool crashedOnce = false;
    float MotorRotation = 0.0f;  // lean of the visible body, degrees
    bool crash = false;
    float steer = 0.0f;          // -1 left ... +1 right
    bool brake = false;          // handbrake
    float slip = 0.0f;           // rear grip divisor: rear stiffness = stiffness / slip
    bool Backward = false;       // reversing latch
    float steer2 = 0.0f;         // smoothed steering angle for the lean, degrees
    float accel = 0.0f;          // +1 full throttle, -1 full brake / reverse
    bool shifmotor = false;      // boost may be started
    float curTorque = 100.0f;    // torque factor in use this step
    float powerShift = 100.0f;   // boost reservoir 0 ... 100
    bool shift = false;          // boost input
    float flipRotate = 0.0f;     // 0 upright, 180 upside down
    float speed = 0.0f;          // |v| * 2.7
    std::vector<float> efficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f,
                                       1.0f, 0.95f, 0.8f, 0.7f, 0.6f, 0.5f, 0.45f, 0.4f,
                                       0.36f, 0.33f, 0.3f, 0.2f, 0.1f, 0.05f};
    float efficiencyTableStep = 250.0f;  // rpm width of one band
    float shiftDelay = 0.0f;     // level time before which no gear change is accepted
    float Pitch = 0.0f;
    float PitchDelay = 0.0f;
    float shiftTime = 0.0f;      // gear sound timer: 1 after up, 2 after down
    int32_t currentGear = 0;     // index into bikeSetting.gears; 0 is reverse
    bool NeutralGear = true;
    float motorRPM = 0.0f;
    float wantedRPM = 0.0f;
    float w_rotate = 0.0f;       // wheel spin angle kept while braking
    Rigidbody* myRigidbody = nullptr;
    bool shifting = false;       // boost active this step
    float Wheelie = 0.0f;        // wheelie pitch of the visible body, degrees
    Quat deltaRotation1{0.0f, 0.0f, 0.0f, 0.0f};
    Quat deltaRotation2{0.0f, 0.0f, 0.0f, 0.0f};
    float accelFwd = 0.0f;       // touch scheme, written by the camera hooks
    float accelBack = 0.0f;
    float steerAmount = 0.0f;
    std::vector<WheelComponent> wheels;  // 0 front, 1 rear

    // Sound, light and particle points of the drive step.
    BikeEffects effects;

    // ---- Operations
    WheelComponent SetWheelComponent(Transform* wheel, Transform* axle, bool drive, float maxSteer, float pos_y);
    void ShiftUp();
    void ShiftDown();
    static bool FloatToBool(float f) { return f == 1.0f; }

    // Gear ratio of gear g (entry g of bikeSetting.gears).
    float ratio(int32_t g) const { return bikeSetting.gears.at(static_cast<size_t>(g)); }

    void onCollisionEnter(const Collision& contact) override;

protected:
    void onCreated() override;
    void fixedUpdate() override;
    void update() override;

private:
    void configureCollider(WheelComponent& w) const;
    void applyBodyMode();
    void applyReversing();
    float firstWheelPass(float dt);
    void engineFeedback(const WheelComponent& w, float& sum, int& count) const;
    void crashColliders(WheelComponent& w) const;
    void brakesAndGrip(WheelComponent& w, bool rear);
    void rearGrip(WheelComponent& w) const;
    static void spinWheel(WheelComponent& w, float dt);
    void groundContact(int index);
    void secondWheelPass(float driveTorque);
    void keyboardGears();
    void leanAndWheelie(float dt);
};

} // namespace skid
