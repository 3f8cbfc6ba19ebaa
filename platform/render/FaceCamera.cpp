#include "platform/render/FaceCamera.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace skid {

void FaceCamera::lateUpdate() {
    const Renderer* renderer = engine().system<Renderer>();
    if (renderer && !renderer->hasGl()) return;  // nothing is drawn, so nothing needs turning
    const Camera* cam = Renderer::mainCamera(engine());
    if (!cam) return;
    const Vec3 towards = cam->transform().position() - transform().position();
    if (!(glm::dot(towards, towards) > 1e-8f)) return;
    // Upright with the camera, so a sprite does not spin as the camera rolls past it.
    transform().setRotation(lookRotation(towards, cam->transform().up()));
}

} // namespace skid
