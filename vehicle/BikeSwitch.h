#pragma once
// Hands the race camera and the rider's control to one bike of a list, from an on-screen
// control. The camera follows the chosen bike in its chase view with that bike's view
// points and rider; only the chosen bike listens to the rider's input.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace skid {

class Transform;

class BikeSwitch : public Component {
public:
    std::vector<Transform*> Bikes;  // bike roots, each with its BikeControl
    Transform* MyCamera = nullptr;  // carries the race camera's BikeCamera

    // Makes bike `current` the followed and controlled one. Outside the list, every bike
    // loses control and the camera stays as it is. Without a camera the control still moves.
    void CurrentBikeActive(int32_t current);
};

} // namespace skid
