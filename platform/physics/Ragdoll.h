#pragma once
// Turns a bone hierarchy into a ragdoll: one Rigidbody and one capsule per bone, and a joint
// from each bone to the bone it hangs from (a cone-twist joint for ball joints, a hinge for
// knees and elbows). The bones must stand in their rest pose when this runs: the joints take
// it as their rest.
//
// The ragdoll is built switched off: every body kinematic and every capsule disabled, so it
// moves with its bones' parents and costs the world nothing. Whoever throws it switches the
// bodies to dynamic and the capsules on (and back); at rest its bodies fall asleep together.
#include <vector>

#include "platform/core/Math.h"

namespace skid {

class Transform;

struct RagdollBone {
    enum class JointKind { Cone, Hinge };

    Transform* bone = nullptr;
    Transform* parent = nullptr;  // the bone this one hangs from; none for the first bone
    float mass = 1.0f;            // kg
    // The capsule in the bone's frame: radius and end-to-end length (m), along X, Y or Z.
    float radius = 0.05f;
    float length = 0.3f;
    int direction = 1;
    Vec3 center{0.0f};
    // The joint at the bone's origin, axes in the bone's frame (see ConeTwistJoint, HingeJoint).
    JointKind joint = JointKind::Cone;
    Vec3 axis{0.0f, -1.0f, 0.0f};
    Vec3 normal{0.0f, 0.0f, 1.0f};
    Vec3 centre{0.0f};  // Euler degrees: the bone's turn from its rest pose where the limits centre
    float swing1 = 30.0f, swing2 = 30.0f, twist = 20.0f;  // cone, degrees
    float lower = 0.0f, upper = 120.0f;                    // hinge, degrees
};

struct RagdollSettings {
    float drag = 0.05f;         // 1/s: a limp body tumbles, it does not glide
    float angularDrag = 0.8f;   // 1/s: limbs settle instead of swinging on
    bool continuousCollision = true;
    float sleepLinearVelocity = 0.25f;   // m/s: a limb that only trembles counts as still
    float sleepAngularVelocity = 0.6f;   // rad/s
};

class Ragdoll {
public:
    static void build(const std::vector<RagdollBone>& bones, const RagdollSettings& settings = {});
};

} // namespace skid
