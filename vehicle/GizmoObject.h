#pragma once
// A developer's marker on an object (spawn points, camera points): a ray of half a metre
// along its forward from its position and a box of edge GSize round it in its own frame,
// both in GColor. Drawn through the engine's debug drawing, so a player never sees it:
// without one installed, or with it hidden, the marker draws nothing.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class GizmoObject : public Component {
public:
    static constexpr float kRayLength = 0.5f;  // m

    Vec4 GColor{1.0f};
    float GSize = 1.0f;  // box edge, in the object's own units

protected:
    void lateUpdate() override;
};

} // namespace skid
