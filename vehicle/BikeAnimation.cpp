#include "vehicle/BikeAnimation.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/BikeControl.h"

namespace skid {

namespace {
constexpr float kCrashSpeed = 50.0f;         // the bike must be faster than this
constexpr float kProbeLength = 1.0f;         // m, or what the bike covers in one step if that is more
constexpr float kStepGain = 1.1f;            // the bike may gain speed within the step it looks ahead for
constexpr float kAirborneProbeDrop = -0.25f; // per metre ahead
constexpr float kSteerSpeed = 50.0f;         // "right" follows the steering above this speed
constexpr float kSteerEase = 10.0f;          // per second
constexpr float kGroundedHold = 2.0f;        // 0.2 s at kGroundedEase per second
constexpr float kGroundedEase = 10.0f;
constexpr float kRightingForce = 10000.0f;   // N, upwards, for one frame
constexpr float kReverseIK = -1.0f;          // below this signed speed only the left hand holds on
constexpr float kLeftFootSpeed = 30.0f;      // the left foot finds its peg above this speed
constexpr float kThrowSpeed = 20.0f;         // m/s at most (speed 54) for the thrown rider
constexpr float kPartClearance = 0.15f;      // m a thrown part starts clear of a surface (its radius)
constexpr float kGroundProbe = 3.0f;         // m above and below the bike that the ground is looked for
constexpr float kGroundAbove = 0.3f;         // m: a fallen bike's ground is at most this far above its origin
constexpr float kAnyGroundSlope = 89.0f;     // degrees: whatever faces up counts as ground
constexpr int kMaxBodiesPassed = 8;          // moving bodies a look for solid ground sees through

// The first static surface along a ray, seen through anything that moves: the bike's own
// chassis round the ray's start, another bike. A ray starting inside a box does not meet it
// again, so each look goes on from just past the body it met.
bool solidAlong(PhysicsWorld& world, Vec3 from, const Vec3& direction, float length, RaycastHit& hit) {
    const Vec3 dir = glm::normalize(direction);
    for (int i = 0; i <= kMaxBodiesPassed && length > 0.0f; ++i) {
        if (!world.raycast(from, dir, length, kAllLayers, hit)) return false;
        if (!hit.rigidbody()) return true;
        const float passed = hit.distance + 1e-3f;
        from += dir * passed;
        length -= passed;
    }
    return false;
}
} // namespace

void BikeAnimation::onCreated() { setUp(); }

// Added to a bike that is already riding, the component is created before its fields are
// filled in: it sets itself up when it first runs instead.
void BikeAnimation::onStart() {
    if (!BikeScript) setUp();
}

void BikeAnimation::setUp() {
    if (myBike) BikeScript = myBike->gameObject().getComponent<BikeControl>();
    if (player) {
        animator = player->gameObject().getComponent<Animator>();
        myPosition = player->localPosition();
        myRotation = player->localRotation();
    }
    DisableRagdoll(true);
    if (myBike) bikeRigidbody = myBike->gameObject().getComponent<Rigidbody>();
    if (animator) animator->addIKListener(*this);
    // The first frame's re-mount would switch the ragdoll off again, but fixed steps run
    // before it: seat the rider now so no physics step ever sees loose bones inside the bike.
    if (timer == 0.0f && BikeScript && player) remount();
}

// A bike put away while its rider lies thrown (a computer rider put back on the path, bike
// switching) takes him along, so no limp rider is left behind on the road, and rides on
// upright when it comes back rather than lying loose until the rest time is over.
void BikeAnimation::onDisable() {
    if (!player || !BikeScript) return;
    if (!player->parent()) seatRider();
    if (BikeScript->crash) timer = 0.0f;
    hitThisFrame_ = false;
}

void BikeAnimation::onDestroy() {
    if (animator) animator->removeIKListener(*this);
}

// The frame's look sees where the bike stands after the frame's last physics step. A frame
// of two or three steps (20 or 30 fps) would move the bike between looks through places no
// look saw, where it can come to rest against a wall the look before did not yet reach: the
// probe also looks before each step that follows another of the same frame. The rider is
// then thrown at once, with the speed he had before the wall stops the bike.
void BikeAnimation::fixedUpdate() {
    if (!BikeScript || !player) return;
    const std::int64_t standsAfter = engine().time().fixedStepCount - 1;
    if (standsAfter == lookedAfterStep_) return;
    lookedAfterStep_ = standsAfter;
    if (!probeHits()) return;
    crash();
    hitThisFrame_ = true;
}

void BikeAnimation::update() {
    if (!BikeScript || !player) return;
    const float dt = engine().time().deltaTime();
    if (timer != 0.0f) timer = approach(timer, 0.0f, dt);
    // The rest counts from the last hit, which is this frame's when one of its steps made one.
    if (hitThisFrame_) timer = RestTime;
    hitThisFrame_ = false;
    lookedAfterStep_ = engine().time().fixedStepCount;
    if (probeHits()) crash();
    if (timer == 0.0f) remount();
    if (animator && animator->enabled()) animationParameters(dt);
}

// ---- Crash ---------------------------------------------------------------------------------

bool BikeAnimation::probeHits() const {
    PhysicsWorld* world = engine().system<PhysicsWorld>();
    if (!world || !eventPoint || !(BikeScript->speed > kCrashSpeed)) return false;
    const Vec3 local = BikeScript->grounded ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, kAirborneProbeDrop, 1.0f);
    const Vec3 direction = glm::normalize(eventPoint->transformDirection(local));
    RaycastHit hit;
    if (!world->raycast(eventPoint->position(), direction, probeReach(direction), kAllLayers, hit, true, probeNearby_))
        return false;
    // A trigger (a checkpoint) or anything of the own bike and rider never throws him.
    return !hit.collider->isTrigger && &hit.collider->transform().root() != &transform().root();
}

// Above speed 135 one step carries the probe further than its metre: it then reaches as far
// as the step will carry it, so no wall falls between two looks. Slower, the reach is the
// designed metre, and the rider is thrown no earlier than before.
float BikeAnimation::probeReach(const Vec3& direction) const {
    if (!bikeRigidbody) return kProbeLength;
    const float ahead = std::max(0.0f, glm::dot(bikeRigidbody->velocity(), direction));
    return std::max(kProbeLength, ahead * engine().time().fixedDeltaTime * kStepGain);
}

void BikeAnimation::crash() {
    // A rider nobody draws is posed only now, as the last frame left him, for his ragdoll.
    if (animator && animator->enabled()) animator->pose();
    if (player->parent()) {
        if (crashSound) crashSound->play();
        player->setParent(nullptr, true);
        BikeScript->crashedOnce = true;
        throwRider();
    } else {
        DisableRagdoll(true);
    }
    if (animator) animator->setEnabled(false);
    BikeScript->crash = true;
    timer = RestTime;
}

// The rider leaves the bike with the motion he had on it: every bone starts with the bike's
// velocity at its own place, so he flies on over the bars instead of dropping behind. A very
// fast crash throws him no faster than kThrowSpeed: a limp body much faster than that tumbles
// out of sight and slides through the thin walls of a track.
void BikeAnimation::throwRider() {
    refreshRagdollParts();
    keepOnTheBikesSide();
    DisableRagdoll(true);
    if (!bikeRigidbody) return;
    for (Rigidbody* body : bodies_) {
        Vec3 v = bikeRigidbody->getPointVelocity(body->transform().position());
        if (glm::length(v) > kThrowSpeed) v *= kThrowSpeed / glm::length(v);
        body->setVelocity(v);
    }
}

// A rider rides without colliders: leaning into a wall he grinds along, his shoulder or head
// is in it or past it when he is thrown. The whole rider (never one part, which would tear a
// joint) moves back towards the bike until every part is on the bike's side of whatever solid
// lies between the bike and the part, so nothing is left behind a wall or under the road.
void BikeAnimation::keepOnTheBikesSide() {
    PhysicsWorld* world = engine().system<PhysicsWorld>();
    if (!world || !bikeRigidbody) return;
    const Vec3 from = bikeRigidbody->worldCenterOfMass();
    Vec3 back(0.0f);
    for (Rigidbody* body : bodies_) {
        const Vec3 centre = body->transform().transformPoint(body->centerOfMass()) + back;
        const Vec3 out = centre - from;
        const float reach = glm::length(out);
        if (reach < 1e-3f) continue;
        RaycastHit hit;
        if (!solidAlong(*world, from, out, reach + kPartClearance, hit)) continue;
        // Out along the surface's normal: a part that met it at a glancing angle clears it too.
        back += hit.point + hit.normal * kPartClearance - centre;
    }
    player->translate(back);
}

void BikeAnimation::seatRider() {
    if (animator) animator->setEnabled(true);
    DisableRagdoll(false);
    if (Transform* seat = BikeScript->bikeSetting.MainBody) {
        player->setParent(seat, false);
        player->setLocalPosition(myPosition);
        player->setLocalRotation(myRotation);
    }
}

void BikeAnimation::remount() {
    seatRider();
    if (!BikeScript->crash) return;
    if (bikeRigidbody) {
        bikeRigidbody->addForce(Vec3(0.0f, kRightingForce, 0.0f), ForceMode::Force);
        bikeRigidbody->moveRotation(euler(0.0f, transform().eulerAngles().y, 0.0f));
        liftClearOfTheGround();
    }
    BikeScript->crash = false;
}

// A bike that lay on its side has its origin a hand's width above the ground: turned upright
// about that origin its wheels would stand deep in the road, where they cannot push it out.
// It is lifted until its wheels hang just clear of the ground below it.
void BikeAnimation::liftClearOfTheGround() {
    PhysicsWorld* world = engine().system<PhysicsWorld>();
    if (!world || !myBike) return;
    float hang = 0.0f;  // m from the bike's origin down to the lowest point of a fully extended wheel
    for (const WheelComponent& w : BikeScript->wheels) {
        if (!w.collider) continue;
        const Vec3 mount = myBike->inverseTransformPoint(w.collider->transform().position());
        hang = std::max(hang, -mount.y + w.collider->suspensionDistance + w.collider->radius);
    }
    const Vec3 at = bikeRigidbody->position();
    const std::optional<float> ground = groundUnder(*world, at);
    if (!ground || at.y >= *ground + hang) return;
    bikeRigidbody->movePosition(Vec3(at.x, *ground + hang, at.z));
}

// The ground under a fallen bike is the first upward face of static geometry at most a hand's
// width above its origin, looked for from kGroundProbe up: the top of a low wall or crate the
// bike lies against is higher, and another bike or a thrown rider is no ground at all; the
// look goes on through them. A bike with no such ground under it has sunk into the road: it
// comes back out on the first static face above it.
std::optional<float> BikeAnimation::groundUnder(const PhysicsWorld& world, const Vec3& at) const {
    const Vec3 up(0.0f, 1.0f, 0.0f);
    Vec3 from = at + up * kGroundProbe;
    float length = 2.0f * kGroundProbe;
    std::optional<float> above;
    for (int i = 0; i <= kMaxBodiesPassed && length > 0.0f; ++i) {
        const PhysicsWorld::WheelCast hit = world.castWheel(from, up, length, bikeRigidbody, kAnyGroundSlope);
        if (!hit.hit) break;
        const bool solid = !hit.collider || !hit.collider->attachedRigidbody();
        if (solid && hit.point.y <= at.y + kGroundAbove) return hit.point.y;
        if (solid && !above) above = hit.point.y;
        const float passed = hit.distance + 1e-3f;
        from -= up * passed;
        length -= passed;
    }
    return above;
}

// ---- Ragdoll -------------------------------------------------------------------------------

void BikeAnimation::refreshRagdollParts() {
    if (partsVersion_ == engine().structureVersion()) return;
    bodies_ = player->gameObject().getComponentsInChildren<Rigidbody>();
    colliders_ = player->gameObject().getComponentsInChildren<Collider>();
    partsVersion_ = engine().structureVersion();
}

void BikeAnimation::DisableRagdoll(bool active) {
    if (!player) return;
    refreshRagdollParts();
    for (Rigidbody* body : bodies_) body->isKinematic = !active;
    for (Collider* c : colliders_) c->setEnabled(active);
    // Switching changes the structure; the lists themselves are still the same.
    partsVersion_ = engine().structureVersion();
}

// ---- Animation -----------------------------------------------------------------------------

void BikeAnimation::animationParameters(float dt) {
    const BikeControl& b = *BikeScript;
    steer = b.speed > kSteerSpeed && grounded ? b.steer : approach(steer, 0.0f, kSteerEase * dt);
    if (b.grounded) {
        groundedTime = kGroundedHold;
        grounded = true;
    } else {
        groundedTime = approach(groundedTime, 0.0f, kGroundedEase * dt);
        if (groundedTime == 0.0f) grounded = false;
    }
    speed = b.currentGear <= 0 && b.Backward ? -b.speed : b.speed;
    animator->setFloat("speed", speed);
    animator->setFloat("right", steer);
    animator->setBool("grounded", grounded);
}

void BikeAnimation::onIK() {
    if (!animator || !animator->enabled() || !BikeScript) return;
    using G = AvatarIKGoal;
    if (!ikActive) {
        animator->setIKPositionWeight(G::RightHand, 0.0f);
        animator->setIKRotationWeight(G::RightHand, 0.0f);
        return;
    }
    for (G g : {G::RightHand, G::LeftHand, G::RightFoot, G::LeftFoot}) {
        animator->setIKPositionWeight(g, 1.0f);
        animator->setIKRotationWeight(g, 1.0f);
    }
    const auto follow = [this](G goal, const Transform* point) {
        if (!point) return;
        animator->setIKPosition(goal, point->position());
        animator->setIKRotation(goal, point->rotation());
    };
    follow(G::LeftHand, IKPoints.leftHand);
    if (speed > kReverseIK) {
        follow(G::RightHand, IKPoints.rightHand);
        follow(G::RightFoot, IKPoints.rightFoot);
        if (BikeScript->speed > kLeftFootSpeed) follow(G::LeftFoot, IKPoints.leftFoot);
    }
}

} // namespace skid
