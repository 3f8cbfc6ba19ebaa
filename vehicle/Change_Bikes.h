#pragma once
// On the race camera: shows one bike of a list at a time and points the camera at it, for
// a test scene that rides several bike models in turn. When first run it shows bike 0.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace skid {

class BikeCamera;

class Change_Bikes : public Component {
public:
    std::vector<GameObject*> allBikes;  // bike objects, each with its BikeControl
    BikeCamera* thisBC = nullptr;       // the BikeCamera on this object, taken when first run
    int32_t index = 0;                  // the bike shown

    // Shows only bike i and points the camera at it, logging "Switched bike to <name>". An
    // index outside the list logs "Invalid value passed in bike switching." and changes nothing.
    void ChangeBike(int32_t i);
    // The bike after the one shown, wrapping from the last to the first.
    void NextBike();

protected:
    void onStart() override;
};

} // namespace skid
