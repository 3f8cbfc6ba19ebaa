#pragma once
// Turns its object to face the camera being drawn from, once per rendered frame after the
// camera has moved: a flat sprite (MeshBuilder::quad) under it is always seen face on.
#include "platform/core/Component.h"

namespace skid {

class FaceCamera : public Component {
protected:
    void lateUpdate() override;
};

} // namespace skid
