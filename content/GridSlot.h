#pragma once
// A rider's place on the starting grid: riders all start at the start node, which would put
// their bodies inside one another, so each one steps aside and back from it once its driver
// has placed it there. Add it after the driver so its first run comes second.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class GridSlot : public Component {
public:
    float right = 0.0f;  // m to the right of the start node, in the riding direction
    float back = 0.0f;   // m behind it

protected:
    void onStart() override;
};

} // namespace skid
