#pragma once
#include "platform/audio/AudioSource.h"

namespace skid {

// Sound sources of one bike; any may be null (a bike without sound still rides).
struct BikeSounds {
    AudioSource* IdleEngine = nullptr;
    AudioSource* LowEngine = nullptr;
    AudioSource* HighEngine = nullptr;
    AudioSource* lowCrash = nullptr;    // played on every collision
    AudioSource* nitro = nullptr;       // boost
    AudioSource* switchGear = nullptr;  // gear change click
};

} // namespace skid
