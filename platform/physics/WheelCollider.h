#pragma once
// A ray-cast wheel acting on the nearest Rigidbody in its parents (see WheelCollider.cpp for
// the model). The object's position is the mount point: the wheel centre with the suspension
// fully compressed. The ray runs down the object's -Y from one radius above the mount to
// suspensionDistance + radius below it; the wheel centre sits suspensionDistance -
// compression below the mount. The object's +Z is the rolling direction at steer angle 0,
// +X the axle. Colliders of the body and of every object under it (rider, parts) are not
// ground to the wheel.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/NearbyGround.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace skid {

class PhysicsWorld;
class Rigidbody;

class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    // ---- Set-up (non-finite or negative values are ignored at the step, logged once)
    float suspensionDistance = 0.3f;  // travel, m
    float radius = 0.5f;              // m
    float mass = 20.0f;               // kg; spin inertia 0.5·mass·radius²

    JointSpring suspensionSpring() const { return spring_; }
    void setSuspensionSpring(const JointSpring& s);
    WheelFrictionCurve forwardFriction() const { return forward_; }
    void setForwardFriction(const WheelFrictionCurve& c);
    WheelFrictionCurve sidewaysFriction() const { return sideways_; }
    void setSidewaysFriction(const WheelFrictionCurve& c);

    // ---- Drive, read every step
    float motorTorque = 0.0f;  // N·m, + drives forward
    float brakeTorque = 0.0f;  // N·m, >= 0
    float steerAngle = 0.0f;   // degrees about the object's up, + turns towards +X

    // ---- Results of the last step
    float rpm() const;                       // + rolling forward
    float angularVelocity() const { return spin_; }  // rad/s
    // Sets the spin (rad/s), as when a wheel is swapped onto a turning hub.
    void setAngularVelocity(float radPerSec);
    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& out) const;
    float compression() const { return compression_; }  // m, 0 = fully extended
    // World position of the wheel centre after the last step.
    Vec3 wheelCenter() const;
    Rigidbody* attachedRigidbody() const { return body_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    // One step, driven by the world for all wheels of a body together.
    bool drives() const;          // enabled with a finite, non-zero motor torque
    void beginStep(float h, bool bodyDriven);  // cast, suspension, drive and brake on the spin
    void solveTyre(float h);      // one sequential-impulse pass over the tyre
    void endStep();               // brake release, results
    void clearContact();
    struct MountFrame {
        Vec3 mount{0.0f}, up{0.0f, 1.0f, 0.0f}, axle{1.0f, 0.0f, 0.0f};
        Quat rotation{1, 0, 0, 0};
    };
    MountFrame mountFrame(float steerDeg) const;
    void driveAndBrake(float motor, float brake, float inertia, float h, bool asleep);
    void limitSpinByTyre(float vx, float r, bool driven);
    void limitAirSpin(float r, bool driven);
    bool readSetup(float& travel, float& r, float& inertia, float& motor, float& brake, float& steerDeg);

    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::uint64_t id_ = 0;
    JointSpring spring_{};
    WheelFrictionCurve forward_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sideways_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    float spin_ = 0.0f;          // rad/s
    float takeOffSpeed_ = 0.0f;  // ground speed along the tyre at the last grounded step, m/s
    bool hasTakeOff_ = false;
    bool grounded_ = false;
    float compression_ = 0.0f;
    WheelHit hit_{};
    NearbyGround nearby_;  // the static pieces round the last ray
    mutable bool warned_ = false;

    // Scratch of the current step.
    struct Step {
        bool active = false;
        Vec3 point{0.0f}, normal{0.0f}, fwd{0.0f}, side{0.0f};
        float gn = 1.0f;         // max(n·u, 0.1)
        float compressionOffset = 0.0f;  // c - t·D, m
        float bumpExcess = 0.0f;  // how far past full compression, m
        float accN = 0.0f;       // suspension impulse along u so far, N·s
        float load = 0.0f;       // N
        float gripLoadLimit = 0.0f;  // N, the most load the tyre turns into grip
        float capX = 0.0f, capY = 0.0f;  // force limits at this step's slips, per N of grip load
        float gripX = 0.0f, gripY = 0.0f;  // the friction ellipse (grip the tyre has), per N of grip load
        float accX = 0.0f, accY = 0.0f;  // impulses given so far, N·s
        float inertia = 1.0f;
        float r = 0.5f;
        bool locked = false;     // brake held the spin at 0
        bool free = false;       // no motor, no brake: the spin follows the ground
        bool driven = false;     // motor torque this step
        float rimSlip = 0.0f;    // w·R - vx after drive and brake, m/s
        float brakeLeft = 0.0f;  // angular impulse the brake can still absorb, N·m·s
        bool hold = false;       // standstill: grip up to the curve's peak
        void* groundBody = nullptr;  // btRigidBody of a dynamic ground, else null
    } step_{};
};

} // namespace skid
