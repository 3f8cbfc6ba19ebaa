#pragma once
// The designer's values of a police bike's kit, the "police" section of a bike description:
// the livery the bike and rider are painted in, the flashing lights and the siren sounds.
// Every field has a default, so "police": {} is a complete police bike.
#include <vector>

#include "platform/audio/SoundSynth.h"
#include "platform/core/Math.h"

namespace skid {

class JsonReader;

struct PoliceKitDescription {
    struct Livery {
        Vec4 body{0.94f, 0.95f, 0.97f, 1.0f};    // tank, fairing, tail
        Vec4 stripe{0.06f, 0.20f, 0.72f, 1.0f};  // the bands along the tank, fairing and tail
        Vec4 suit{0.05f, 0.08f, 0.20f, 1.0f};
        Vec4 helmet{0.96f, 0.96f, 0.98f, 1.0f};
    };
    Livery livery;
    float flashRate = 20.0f;                 // flash steps per second (PoliceLights.time)
    Vec3 red{1.0f, 0.08f, 0.05f};            // light colours
    Vec3 blue{0.10f, 0.30f, 1.0f};
    float lightIntensity = 3.0f;
    float lightRange = 7.0f;                 // m
    float sirenVolume = 0.7f;                // 0 ... 1
    // One clip each, chosen at random while the lights are on; none: a silent police bike.
    std::vector<SirenDesign> sirens{SirenDesign{}};
};

// Reads a "police" section; a refused field throws DataFileRefused naming it.
PoliceKitDescription readPoliceKit(const JsonReader& section);

} // namespace skid
