#pragma once
namespace skid {

class AudioSource;  // defined by the audio area

// Sound sources of one bike. Nullable until the audio area provides them.
struct BikeSounds {
    AudioSource* IdleEngine = nullptr;
    AudioSource* LowEngine = nullptr;
    AudioSource* HighEngine = nullptr;
    AudioSource* lowCrash = nullptr;    // played on every collision
    AudioSource* nitro = nullptr;       // boost
    AudioSource* switchGear = nullptr;  // gear change click
};

} // namespace skid
