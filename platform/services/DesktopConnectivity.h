#pragma once
// The desktop's reachability answer is a setting (DesktopAdSettings::internet), so a tester can
// take the game "offline" without unplugging anything.
#include "platform/services/Connectivity.h"

namespace skid {

class DesktopConnectivity final : public Connectivity {
public:
    explicit DesktopConnectivity(bool reachable) : reachable_(reachable) {}
    bool internetReachable() const override { return reachable_; }

private:
    bool reachable_;
};

} // namespace skid
