#pragma once
// Whether the internet can be reached now, as the phone's reachability query answers.
#include "platform/core/EngineSystem.h"

namespace skid {

class Connectivity : public EngineSystem {
public:
    virtual bool internetReachable() const = 0;
};

} // namespace skid
