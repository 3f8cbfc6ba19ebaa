#include "vehicle/NearCameraHider.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace skid {

void NearCameraHider::lateUpdate() {
    if (parts.empty()) return;
    const Vec3 head = parts.front()->transform().position();
    const bool show = glm::length(transform().position() - head) > radius;
    for (MeshRenderer* p : parts) p->setEnabled(show);
}

} // namespace skid
