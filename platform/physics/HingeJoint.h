#pragma once
// A hinge with limits (knees, elbows): the child turns about the axis only, from lowerLimit to
// upperLimit degrees away from the pose the joint was made in. Positive angles turn the
// normal towards axis × normal, the usual right-hand turn about the axis in glm's maths.
#include "platform/physics/Joint.h"

namespace skid {

class HingeJoint : public Joint {
public:
    float lowerLimit = -90.0f;
    float upperLimit = 90.0f;

protected:
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& connected, btRigidBody& own,
                                                      const Mat4& frameInConnected,
                                                      const Mat4& frameInOwn) const override;
    Mat4 ownFrame() const override;
};

} // namespace skid
