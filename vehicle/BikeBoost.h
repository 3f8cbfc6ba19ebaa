#pragma once
namespace skid {

class BikeControl;

// The boost reservoir, run once per wheel (twice per fixed step): drains at 20/s while the
// boost is on, refills at 10/s, and can start again once it has passed 20.
class BikeBoost {
public:
    static void step(BikeControl& bike, float dt);
};

} // namespace skid
