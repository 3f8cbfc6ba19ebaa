/*
 * Turns one wheel's ground contact into at most one new section of the shared Skidmarks mesh per
 * fixed step. The section number that comes back is kept and passed in again at the next step,
 * which is what chains the sections into a strip.
 */
#include "vehicle/WheelSkidmarks.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelHit.h"
#include "vehicle/Skidmarks.h"

namespace skid {

void WheelSkidmarks::onStart() {
    skidCaller = &transform().root().gameObject();
    wheel_col = gameObject().getComponent<WheelCollider>();
    skidmarks = engine().findFirst<Skidmarks>();
    if (!skidmarks) engine().log().warning("No skidmarks object found. Skidmarks will not be drawn");
}

int32_t WheelSkidmarks::layMark(Skidmarks& marks, const WheelHit& hit, const Vec3& bodyVelocity, float dt,
                                float startSlip, int32_t lastSkidmark) {
    const float slide = std::fabs(hit.sidewaysSlip);
    // Negated so that a NaN slip ends the strip too. With the default 0.4 threshold, a slip of
    // -0.6 passes and is laid at intensity 0.3.
    if (!(slide > startSlip)) return -1;  // the strip ends
    // Two fixed steps ahead of the contact, so the mark keeps up with the wheel.
    return marks.AddSkidMark(hit.point + 2.0f * bodyVelocity * dt, hit.normal, slide * 0.5f, lastSkidmark);
}

void WheelSkidmarks::fixedUpdate() {
    if (!skidmarks || !wheel_col) return;
    WheelHit h{Vec3(0.0f), Vec3(0.0f), Vec3(0.0f), Vec3(0.0f), nullptr, 0.0f, 0.0f, 0.0f};
    // Clears whatever the failed query left in h; zero slip then ends the strip for any threshold
    // of zero or more.
    if (!wheel_col->getGroundHit(h)) h = WheelHit{Vec3(0.0f), Vec3(0.0f), Vec3(0.0f), Vec3(0.0f), nullptr, 0.0f, 0.0f, 0.0f};
    const Rigidbody* body = skidCaller ? skidCaller->getComponent<Rigidbody>() : nullptr;
    const Vec3 velocity = body ? body->velocity() : Vec3(0.0f);
    lastSkidmark = layMark(*skidmarks, h, velocity, engine().time().deltaTime(), startSlipValue, lastSkidmark);
}

} // namespace skid
