#pragma once
// Puts a player's bike that fell off the road back on the path: once it is fallDistance
// below the nearest node it stands again, at rest, 1 m above that node and facing along the
// riding direction. The computer riders have the same rule in their driver.
#include "platform/core/Component.h"

namespace skid {

class AI_Path;

class FallRescue : public Component {
public:
    AI_Path* path = nullptr;
    float fallDistance = 8.0f;  // m below the nearest node
    int direction = 1;          // +1 rides towards higher node indices, -1 lower

protected:
    void update() override;

private:
    int nearestNode() const;
    int nearest_ = -1;  // last nearest node, where the next search starts
};

} // namespace skid
