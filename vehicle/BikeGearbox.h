#pragma once
namespace skid {

class BikeControl;

// Gear changes of one bike. levelTime is the seconds since the level was loaded; a change
// within the delay left by the previous one (1 s after up, 0.1 s after down) is refused.
// Manual: R <-> N <-> 1 <-> ... <-> 5, R and N both gear 0. Automatic: 0 (reverse) <-> 1 ... 5.
class BikeGearbox {
public:
    static void shiftUp(BikeControl& bike, double levelTime);
    static void shiftDown(BikeControl& bike, double levelTime);
    // The automatic gearbox's rules; the first rule whose gear and throttle conditions hold
    // decides.
    static void automatic(BikeControl& bike, double levelTime);
};

} // namespace skid
