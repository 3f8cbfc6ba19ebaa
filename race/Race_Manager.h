#pragma once
// A marker of the race scene with the level's start and end nodes; nothing reads them.
#include <cstdint>

#include "platform/core/Component.h"

namespace skid {

class Race_Manager : public Component {
public:
    int32_t startPoint = 0;
    int32_t endPoint = 0;
};

} // namespace skid
