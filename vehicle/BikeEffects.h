#pragma once
namespace skid {

class BikeControl;
struct WheelHit;

// The one place where the drive step meets sound, lights and particles. BikeControl calls
// each point exactly where its step names it; none of them feeds back into the physics.
class BikeEffects {
public:
    // Boost exhaust particles per second while the reservoir lasts.
    static constexpr float kBoostExhaustRate = 50.0f;

    void brakeLights(BikeControl& bike);
    void boostOn(BikeControl& bike);
    void boostOff(BikeControl& bike);
    void wheelTouching(BikeControl& bike, int wheelIndex, const WheelHit& hit);
    void wheelNotTouching(BikeControl& bike, int wheelIndex);
    // Skid marks of one wheel follow its ground contact.
    void skidmarks(BikeControl& bike, int wheelIndex, bool on);
    void engineSound(BikeControl& bike);
    void collision(BikeControl& bike);
    void gearClick(BikeControl& bike);
};

} // namespace skid
