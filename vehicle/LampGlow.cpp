#include "vehicle/LampGlow.h"

#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace skid {

void LampGlow::lateUpdate() {
    if (!light || !lamp) return;
    const bool lit = light->isActiveAndEnabled() && light->intensity > 0.0f;
    lamp->color = lit ? litColor : darkColor;
    lamp->emissive = lit ? glow * light->intensity : Vec3(0.0f);
}

} // namespace skid
