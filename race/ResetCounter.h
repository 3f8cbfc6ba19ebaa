#pragma once
// Counts how often a rider was put back on its path. A computer rider's reset switches its
// object off and on again, so every enable after the first is one reset.
#include "platform/core/Component.h"

namespace skid {

class ResetCounter : public Component {
public:
    int resets() const { return enables_ > 0 ? enables_ - 1 : 0; }

protected:
    void onEnable() override { ++enables_; }

private:
    int enables_ = 0;
};

} // namespace skid
