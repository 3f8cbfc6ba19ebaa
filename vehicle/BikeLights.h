#pragma once
#include <vector>

#include "platform/render/Light.h"

namespace skid {

struct BikeLights {
    std::vector<Light*> brakeLights;  // intensity follows braking; may be empty
};

} // namespace skid
