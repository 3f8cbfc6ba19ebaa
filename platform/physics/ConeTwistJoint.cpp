#include "platform/physics/ConeTwistJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/JointFrames.h"

namespace skid {

Mat4 ConeTwistJoint::ownFrame() const {
    // Bullet twists about the frame's X axis and swings towards its Y and Z.
    return jointFrame(anchor, axis, normal, JointFrameLayout::AxisIsX);
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::makeConstraint(btRigidBody& connected, btRigidBody& own,
                                                                  const Mat4& inConnected, const Mat4& inOwn) const {
    auto c = std::make_unique<btConeTwistConstraint>(connected, own, toBtFrame(inConnected), toBtFrame(inOwn));
    // Bullet's swingSpan1 turns about the frame's Z axis, swingSpan2 about its Y axis.
    c->setLimit(swingSpan1 * kDegToRad, swingSpan2 * kDegToRad, twistSpan * kDegToRad, 0.9f, 0.3f, 1.0f);
    return c;
}

} // namespace skid
