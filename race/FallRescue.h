#pragma once
// Puts a player's bike that fell off the road back on the path: once it is fallDistance
// below the nodes either side of it (the last one it passed and the next one), it stands
// again, at rest, 1 m above the last good node of its PathProgress and facing along the
// riding direction. The computer riders have the same rule in their driver.
#include "platform/core/Component.h"

namespace skid {

class PathProgress;

class FallRescue : public Component {
public:
    float fallDistance = 8.0f;  // m below the lower of the two nodes

protected:
    void update() override;

private:
    PathProgress* progress_ = nullptr;
};

} // namespace skid
