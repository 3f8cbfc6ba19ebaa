#include "vehicle/LampGlow.h"

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace skid {

float LampGlow::litShare() const {
    if (!light || !light->isActiveAndEnabled() || !(light->intensity > 0.0f)) return 0.0f;
    return fullIntensity > 0.0f ? clamp01(light->intensity / fullIntensity) : 1.0f;
}

void LampGlow::lateUpdate() {
    if (!light || !lamp) return;
    const float lit = litShare();
    lamp->color = fullIntensity > 0.0f ? glm::mix(darkColor, litColor, lit) : (lit > 0.0f ? litColor : darkColor);
    lamp->emissive = lit > 0.0f ? glow * light->intensity : Vec3(0.0f);
    if (!halo || !halo->material) return;
    // Below a step of an 8-bit channel it would change no pixel, yet cost its quad.
    const float alpha = haloColor.a * lit;
    halo->setEnabled(alpha > 1.0f / 255.0f);
    halo->material->color = Vec4(Vec3(haloColor), alpha);
}

} // namespace skid
