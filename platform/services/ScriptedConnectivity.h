#pragma once
// The tests' reachability answer, changed as the test goes.
#include "platform/services/Connectivity.h"

namespace skid {

class ScriptedConnectivity final : public Connectivity {
public:
    bool reachable = true;
    bool internetReachable() const override { return reachable; }
};

} // namespace skid
