/*
 * Gives each listed bone a body and a capsule in a first pass, then links the bones with joints in
 * a second. The split matters because a joint looks up its parent's Rigidbody, and the parent may
 * come later in the list. Nothing is kept here: the components stay on the bones' GameObjects.
 */
#include "platform/physics/Ragdoll.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace skid {

void Ragdoll::build(const std::vector<RagdollBone>& bones, const RagdollSettings& settings) {
    for (const RagdollBone& b : bones) {
        if (!b.bone) continue;
        GameObject& o = b.bone->gameObject();
        Rigidbody& body = o.addComponent<Rigidbody>();
        body.mass = b.mass;
        body.drag = settings.drag;
        body.angularDrag = settings.angularDrag;
        body.continuousCollision = settings.continuousCollision;
        body.sleepLinearVelocity = settings.sleepLinearVelocity;
        body.sleepAngularVelocity = settings.sleepAngularVelocity;
        body.isKinematic = true;
        // The body turns about the middle of its capsule, and that is the point its sweep
        // follows: a shin flying foot first must not pass a wall while its knee is held.
        body.setCenterOfMass(b.center);
        // A capsule is at least as long as its two round ends: radius 0.05 with length 0.06 gives
        // 0.1, a ball.
        CapsuleCollider& capsule = o.addComponent<CapsuleCollider>(b.radius, std::max(b.length, 2.0f * b.radius),
                                                                   b.direction, b.center);
        capsule.setEnabled(false);
    }
    for (const RagdollBone& b : bones) {
        // A bone without a parent keeps its body but gets no joint.
        if (!b.bone || !b.parent) continue;
        GameObject& o = b.bone->gameObject();
        Joint* joint = nullptr;
        if (b.joint == RagdollBone::JointKind::Hinge) {
            HingeJoint& h = o.addComponent<HingeJoint>();
            h.lowerLimit = b.lower;
            h.upperLimit = b.upper;
            joint = &h;
        } else {
            ConeTwistJoint& c = o.addComponent<ConeTwistJoint>();
            c.swingSpan1 = b.swing1;
            c.swingSpan2 = b.swing2;
            c.twistSpan = b.twist;
            joint = &c;
        }
        // The parent needs a Rigidbody of its own, normally from the first pass.
        joint->connectedBody = b.parent->gameObject().getComponent<Rigidbody>();
        joint->axis = b.axis;
        joint->normal = b.normal;
        joint->centre = euler(b.centre);
        // Stays last, after the connected body, axes and centre are set.
        joint->fixRest();
    }
}

} // namespace skid
