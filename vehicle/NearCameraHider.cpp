/*
 * Measures the camera's distance from the rider's head each late update and switches the collected
 * renderers only when it crosses the radius. A change of target restores the old bike before
 * collecting the new one's parts.
 */
#include "vehicle/NearCameraHider.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/BikeCamera.h"

namespace skid {

void NearCameraHider::follow(Transform* bike) {
    // Clears hidden_ as well: left true, it would keep hide() from running for the new rider.
    show();
    bike_ = bike;
    head_ = nullptr;
    parts_.clear();
    if (!bike) return;
    head_ = bike->findDeep(head);
    if (Transform* rider = bike->findDeep(riderRoot))
        parts_ = rider->gameObject().getComponentsInChildren<MeshRenderer>(true);
    for (const std::string& name : nearParts)
        if (Transform* t = bike->findDeep(name))
            if (auto* mesh = t->gameObject().getComponent<MeshRenderer>()) parts_.push_back(mesh);
}

void NearCameraHider::lateUpdate() {
    const auto* camera = gameObject().getComponent<BikeCamera>();
    Transform* bike = camera ? camera->target : nullptr;
    if (bike != bike_) follow(bike);
    const bool inside = head_ && glm::length(transform().position() - head_->position()) <= radius;
    if (inside && !hidden_) hide();
    else if (!inside && hidden_) show();
}

void NearCameraHider::hide() {
    hiddenParts_.clear();
    // Parts already disabled are not recorded, so show() leaves them off.
    for (MeshRenderer* p : parts_)
        if (p->enabled()) {
            p->setEnabled(false);
            hiddenParts_.push_back(p);
        }
    hidden_ = true;
}

void NearCameraHider::show() {
    for (MeshRenderer* p : hiddenParts_) p->setEnabled(true);
    hiddenParts_.clear();
    hidden_ = false;
}

} // namespace skid
