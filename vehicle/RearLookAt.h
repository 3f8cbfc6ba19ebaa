#pragma once
// Aims a rear-view camera (or anything else) once per rendered frame: its local rotation
// looks along (own local position − target's local position + position), world up. With
// the target ahead of it on the same parent, that looks back past the offset.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class RearLookAt : public Component {
public:
    Transform* target = nullptr;  // nothing happens without it
    Vec3 position{0.0f};          // offset added to the view direction, in the parent's frame

protected:
    void update() override;
};

} // namespace skid
