#pragma once
// Hides the rider's head while the camera is inside it: the bike's close view sits at the
// rider's eyes, and from there the helmet would fill the screen.
#include <vector>

#include "platform/core/Component.h"

namespace skid {

class MeshRenderer;

class NearCameraHider : public Component {
public:
    std::vector<MeshRenderer*> parts;  // hidden together
    float radius = 0.45f;              // m from the first part's origin

protected:
    void lateUpdate() override;
};

} // namespace skid
