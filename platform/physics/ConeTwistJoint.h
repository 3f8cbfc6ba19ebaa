#pragma once
// A ball joint with limits (hips, spine, neck, shoulders): the child may swing away from the
// axis inside an elliptical cone of swingSpan1 (towards the normal) and swingSpan2 (towards
// axis × normal, across it), and twist about the axis by up to twistSpan. Degrees.
#include "platform/physics/Joint.h"

namespace skid {

class ConeTwistJoint : public Joint {
public:
    float swingSpan1 = 45.0f;
    float swingSpan2 = 45.0f;
    float twistSpan = 30.0f;

protected:
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& connected, btRigidBody& own,
                                                      const Mat4& frameInConnected,
                                                      const Mat4& frameInOwn) const override;
    Mat4 ownFrame() const override;
};

} // namespace skid
