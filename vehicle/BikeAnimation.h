#pragma once
// Keeps the rider on the bike and alive on it: drives the rider's animation state machine
// from the bike's motion ("speed", "right", "grounded"), puts hands and feet on the grips and
// pegs in the IK pass, and handles crashes. When the bike runs head-on into something faster
// than speed 50 the rider is thrown off as a ragdoll and the bike goes loose; RestTime seconds
// after the last such hit the rider is put back, the bike lifted and set upright, and the ride
// goes on. The only place that sets BikeControl.crash and crashedOnce.
//
// Per frame, and before every physics step but a frame's first, so that no place the bike
// passes goes unseen: the crash probe (a ray ahead of eventPoint, angled down 0.25 per metre
// while airborne, 1 m long or as far as one step carries the bike if that is further) and the
// crash. Per frame: the rest timer, the re-mount (every frame in which the timer is 0, so also
// in every frame of normal riding), and the animation parameters:
//   right    = BikeControl.steer above speed 50 while grounded, else easing to 0 at 10/s;
//   grounded = held true for 0.2 s after the wheels leave the ground;
//   speed    = the bike's speed, negative while reversing.
// IK, with ikActive: the left hand always follows its point; the right hand and right foot
// unless reversing faster than 1; the left foot only above speed 30 (below it the rider puts
// it down as the clip does). A goal without its point follows the animation.
//
// Belongs on the bike's root object: its yaw is the heading the bike is set upright with, and
// its root is what the crash probe ignores.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/NearbyGround.h"

namespace skid {

class Animator;
class AudioSource;
class BikeControl;
class Collider;
class PhysicsWorld;
class Rigidbody;
class Transform;

class BikeAnimation : public Component {
public:
    struct IKPointsClass {
        Transform* rightHand = nullptr;
        Transform* leftHand = nullptr;
        Transform* rightFoot = nullptr;
        Transform* leftFoot = nullptr;
    };

    // ---- Designer and run-time fields, in the rule book's order
    Animator* animator = nullptr;       // the rider's state machine, taken at creation
    bool ikActive = false;
    float RestTime = 5.0f;              // s the thrown rider lies before being put back
    IKPointsClass IKPoints;
    Transform* myBike = nullptr;        // the bike's root
    Transform* player = nullptr;        // the rider's root: a child of MainBody while riding
    Transform* eventPoint = nullptr;    // origin and frame of the crash probe, at the bike's front
    AudioSource* crashSound = nullptr;  // played when the rider is thrown
    Rigidbody* bikeRigidbody = nullptr;
    BikeControl* BikeScript = nullptr;
    Vec3 myPosition{0.0f};              // the rider's local pose on the bike
    Quat myRotation{1, 0, 0, 0};
    float timer = 0.0f;                 // s until the rider is put back; 0 while riding
    float steer = 0.0f;                 // "right"
    float speed = 0.0f;                 // "speed", signed
    float groundedTime = 0.0f;
    bool grounded = true;               // "grounded"

    // Ragdoll physics on (true) or off: every rigid body of the rider's active hierarchy
    // kinematic = !active, every collider enabled = active.
    void DisableRagdoll(bool active);

    void onIK() override;

protected:
    void onCreated() override;
    void onStart() override;
    void fixedUpdate() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void setUp();
    bool probeHits() const;
    float probeReach(const Vec3& direction) const;
    void crash();
    void throwRider();
    void keepOnTheBikesSide();
    void seatRider();
    void remount();
    void liftClearOfTheGround();
    std::optional<float> groundUnder(const PhysicsWorld& world, const Vec3& at) const;
    void animationParameters(float dt);
    void refreshRagdollParts();

    // The rider's bodies and colliders, gathered again only when the scene's structure changes.
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::uint64_t partsVersion_ = ~std::uint64_t{0};
    bool hitThisFrame_ = false;           // a step of this frame threw the rider (again)
    std::int64_t lookedAfterStep_ = -1;   // the physics step after which the probe last looked
    mutable NearbyGround probeNearby_;    // the static pieces round the probe's last look
};

} // namespace skid
