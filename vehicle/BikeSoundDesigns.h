#pragma once
// The bike's own sounds, made by the synthesiser and added to the game's bank:
//   engine_idle, engine_low, engine_high   engine loops (idle; off-load and pulling, same firing rate)
//   nitro                                  boost hiss loop
//   wind                                   air past the rider's helmet (WindNoise)
//   gear_click                             the lever and the gearbox dog
//   crash                                  collision thump
//   siren_wail, siren_yelp                 police siren loops
// The road under the tyres has its sounds with the surfaces.
namespace skid {

class SoundBank;

class BikeSoundDesigns {
public:
    // Firing frequency of engine_idle at pitch 1; the engine blend plays the other two loops
    // at pitch 1.2 at idle rpm, so 1.2 × kEngineFiringHz matches it.
    static constexpr float kIdleFiringHz = 50.0f;
    static constexpr float kEngineFiringHz = 42.0f;

    static void addTo(SoundBank& bank);
};

} // namespace skid
