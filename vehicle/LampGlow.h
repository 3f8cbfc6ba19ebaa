#pragma once
// The glass of a lamp that glows while its light shines: once per rendered frame, after the
// light has been switched, the lamp's material takes its lit colour and glow when the light
// is on with some intensity, and its dark colour without glow otherwise. Lamps that share a
// light share its material, so one LampGlow serves them all.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class Light;
class Material;

class LampGlow : public Component {
public:
    Light* light = nullptr;
    std::shared_ptr<Material> lamp;
    Vec4 litColor{1.0f};
    Vec4 darkColor{0.2f, 0.2f, 0.2f, 1.0f};
    Vec3 glow{1.0f};  // emissive at intensity 1; scales with the light's intensity

protected:
    void lateUpdate() override;
};

} // namespace skid
