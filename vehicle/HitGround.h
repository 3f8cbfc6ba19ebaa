#pragma once
#include <string>

#include "platform/core/Math.h"

namespace skid {

class AudioClip;  // defined by the audio area

// One surface type of the surface table, matched by the ground collider's tag.
struct HitGround {
    std::string tag = "street";
    bool grounded = false;  // loose surface: dust whenever the bike rolls faster than 5
    AudioClip* brakeSound = nullptr;
    AudioClip* groundSound = nullptr;
    Vec4 brakeColor{1.0f};  // start colour of the wheel particles, RGBA
};

} // namespace skid
