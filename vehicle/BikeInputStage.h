#pragma once
namespace skid {

class BikeControl;
class Input;

// Produces steer, accel, brake and shift for one bike at the start of its fixed step, from
// the scheme its controlMode names. `input` may be null (no input system: axes read as 0).
class BikeInputStage {
public:
    static void apply(BikeControl& bike, const Input* input);

private:
    static void touchScheme(BikeControl& bike);
    static void simpleScheme(BikeControl& bike, const Input* input);
    static void simpleSteer(BikeControl& bike, const Input* input);
    static void simpleThrottle(BikeControl& bike, const Input* input);
    static void simpleHandbrake(BikeControl& bike, const Input* input);
};

} // namespace skid
