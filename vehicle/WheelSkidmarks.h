#pragma once
// Lays skid marks under one wheel while its tyre slides sideways. The bike's drive step
// enables it while the wheel touches the ground and disables it otherwise. Disabling ends
// the strip, as does a reset (the bike's object is switched off and on): a strip that went
// on after a jump or a reset would join the mark from before it with one long quad.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class GameObject;
class Skidmarks;
class WheelCollider;
struct WheelHit;

class WheelSkidmarks : public Component {
public:
    GameObject* skidCaller = nullptr;  // the wheel's root (the bike); its body's velocity leads the mark
    float startSlipValue = 0.4f;       // sideways slip above which a mark is laid
    Skidmarks* skidmarks = nullptr;    // the scene's mark mesh; null: no marks
    int32_t lastSkidmark = -1;         // this wheel's previous section, -1 when the strip is broken
    WheelCollider* wheel_col = nullptr;

    // One fixed step's rule on a given contact (all zero without one): returns the section
    // number to keep as lastSkidmark.
    static int32_t layMark(Skidmarks& marks, const WheelHit& hit, const Vec3& bodyVelocity, float dt,
                           float startSlip, int32_t lastSkidmark);

protected:
    void onStart() override;
    void fixedUpdate() override;
    void onDisable() override { lastSkidmark = -1; }
};

} // namespace skid
