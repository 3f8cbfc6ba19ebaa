#pragma once
#include <vector>

namespace skid {

class Light;  // defined by the render area

struct BikeLights {
    std::vector<Light*> brakeLights;  // intensity follows braking; may be empty
};

} // namespace skid
