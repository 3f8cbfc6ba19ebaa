#pragma once
// The glass of a lamp that glows while its light shines: once per rendered frame, after the
// light has been switched, the lamp's material takes its lit colour and glow when the light
// is on with some intensity, and its dark colour without glow otherwise. Lamps that share a
// light share its material, so one LampGlow serves them all.
//
// With fullIntensity set, the glass brightens with the light instead of switching (a brake
// lamp easing on and off): lit share = clamp01(intensity / fullIntensity), the colour runs
// from dark to lit by it, and a halo round the lamp, when given, shows by it too.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class Light;
class Material;
class MeshRenderer;

class LampGlow : public Component {
public:
    Light* light = nullptr;
    std::shared_ptr<Material> lamp;
    Vec4 litColor{1.0f};
    Vec4 darkColor{0.2f, 0.2f, 0.2f, 1.0f};
    Vec3 glow{1.0f};  // emissive at intensity 1; scales with the light's intensity
    float fullIntensity = 0.0f;  // 0: the glass is lit or dark, nothing between
    // A soft disc round the lamp, drawn only while lit: its material's colour is haloColor
    // with the alpha scaled by the lit share.
    MeshRenderer* halo = nullptr;
    Vec4 haloColor{1.0f};

    // 0 ... 1: how lit the lamp is now.
    float litShare() const;

protected:
    void lateUpdate() override;
};

} // namespace skid
