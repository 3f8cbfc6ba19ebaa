#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace skid {

// One surface type of the surface table, matched by the ground collider's tag.
struct HitGround {
    std::string tag = "street";
    bool grounded = false;  // loose surface: dust whenever the bike rolls faster than 5
    ClipPtr brakeSound;     // while braking or sliding
    ClipPtr groundSound;    // rolling
    Vec4 brakeColor{1.0f};  // start colour of the wheel particles, RGBA
};

} // namespace skid
