#include "vehicle/BikeEffects.h"

namespace skid {

// Every body is empty until the audio and render areas provide sources, lights and particles.
void BikeEffects::brakeLights(BikeControl&) {}            // lights follow braking
void BikeEffects::boostOn(BikeControl&) {}                // nitro sound and exhaust up
void BikeEffects::boostOff(BikeControl&) {}               // nitro sound and exhaust down
void BikeEffects::wheelTouching(BikeControl&, int, const WheelHit&) {}  // dust, skid sound
void BikeEffects::wheelNotTouching(BikeControl&, int) {}  // stop this wheel's emission
void BikeEffects::skidmarks(BikeControl&, int, bool) {}   // enable/disable the wheel's marks
void BikeEffects::engineSound(BikeControl&) {}            // idle/low/high engine blend
void BikeEffects::collision(BikeControl&) {}              // crash sound from the start
void BikeEffects::gearClick(BikeControl&) {}              // gear change click

} // namespace skid
