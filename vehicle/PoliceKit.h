#pragma once
// Makes any bike made by BikeFactory a police bike: a light bar over the tail with a red and
// a blue lamp, small red and blue flashers on the fairing, blue bands on the fairing and
// tail, the two lights that flash and light the road, and the siren. The livery itself is painted by whoever dresses the bike (its colours are
// the description's `livery`).
//
//   <bike>            Siren (AudioSource, looping), PoliceLights
//   └── MainBody      leans with the bike
//       ├── LightBar, LightBarMast, PoliceBand*   the bar and the bands
//       ├── LampRed, LampBlue                     rear lamps; FlasherRed, FlasherBlue in front
//       ├── PoliceLightRed   Light, LampGlow
//       └── PoliceLightBlue  the same in blue
//
// The race camera's "e" key switches lights and siren (BikeCamera::PoliceLightSwitch).
#include <cstdint>

#include "vehicle/PoliceKitDescription.h"

namespace skid {

class GameObject;
class PoliceLights;
class SoundSynth;

class PoliceKit {
public:
    struct Options {
        const SoundSynth* synth = nullptr;  // none: no siren source (tests, a silent run)
        bool spatialSound = true;           // false: the siren is heard at the listener
        uint32_t seed = 1;                  // the siren's choice of clip
    };

    // Null when the bike has no MainBody to carry the kit.
    static PoliceLights* fit(GameObject& bikeRoot, const PoliceKitDescription& kit, const Options& options);
};

} // namespace skid
