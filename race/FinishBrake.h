#pragma once
// Stops a bike on the road once its race is done: a computer rider once it reached its end
// node (its driver then writes nothing more, so the bike would hold its last throttle and
// ride off the end of the track), the player's bike when the race engages it. It brakes
// with the throttle reversed while the bike rolls, then holds it with the handbrake. Add it
// after the rider's AI_Movement, so that it writes last.
#include "platform/core/Component.h"

namespace skid {

class AI_Movement;
class BikeControl;

class FinishBrake : public Component {
public:
    AI_Movement* driver = nullptr;  // brakes on its own while this driver is home
    BikeControl* bike = nullptr;
    bool engaged = false;           // set by the race: brake whatever the driver says
    float holdBelow = 5.0f;  // bike speed units under which the handbrake holds it

protected:
    void onStart() override;
    void update() override;
};

} // namespace skid
