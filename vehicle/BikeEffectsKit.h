#pragma once
// Gives a bike made by BikeFactory its sounds, brake lights, boost exhaust, wheel dust and
// surface sounds. The race, the test ride and practice call it right after building the bike.
//
//   <bike>      IdleEngine, LowEngine, HighEngine (playing loops), lowCrash, nitro, switchGear;
//   │           CrashDebris (sparks and debris when it goes down)
//   ├── BrakeLightLeft, BrakeLightRight   short red spots on the road behind, dark at first; the
//   │                                     lamp glass "TailLight" of the bike's look glows with
//   │                                     them (LampGlow), with a halo (BrakeLampHalo)
//   ├── Exhaust1, Exhaust2                boost exhaust particles at the pipes, rate 0 until
//   │                                     boosting, each with its BoostFlame
//   └── WheelParticle (made per wheel on first ground contact, from the dust template; the
//                      particles themselves sit on its child at the tyre's contact)
//
// The bike's surface table gets the game's road surfaces with their skid and rolling clips;
// an entry the bike's data already has keeps its own looseness and colour and takes the
// clips, a missing one is added as the game lists it.
#include <vector>

#include "platform/core/Math.h"
#include "vehicle/HitGround.h"
#include "vehicle/RideEffectsLook.h"

namespace skid {

struct BikeParts;
class SoundBank;

class BikeEffectsKit {
public:
    struct Options {
        // False: the bike's sounds are heard at the listener (the rider's own bike, recordings).
        bool spatialSound = true;
        uint32_t particleSeed = 1;
        // The road surfaces, with their clips (the game's surface table).
        std::vector<HitGround> surfaces;
        BikeEffectsLook look;
    };

    static void equip(BikeParts& parts, const SoundBank& bank, const Options& options);
    static void equip(BikeParts& parts, const SoundBank& bank) { equip(parts, bank, Options{}); }
};

} // namespace skid
