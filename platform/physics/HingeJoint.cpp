#include "platform/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/JointFrames.h"

namespace skid {

Mat4 HingeJoint::ownFrame() const {
    // Bullet's hinge turns about the frame's Z axis and measures from its X axis.
    return jointFrame(anchor, axis, normal, JointFrameLayout::AxisIsZ);
}

std::unique_ptr<btTypedConstraint> HingeJoint::makeConstraint(btRigidBody& connected, btRigidBody& own,
                                                              const Mat4& inConnected, const Mat4& inOwn) const {
    auto c = std::make_unique<btHingeConstraint>(connected, own, toBtFrame(inConnected), toBtFrame(inOwn), false);
    // Bullet measures the hinge angle against the right-hand turn about its axis.
    c->setLimit(-upperLimit * kDegToRad, -lowerLimit * kDegToRad, 1.0f, 0.6f, 1.0f);
    return c;
}

} // namespace skid
