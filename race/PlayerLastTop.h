#pragma once
// Hands the riding bonuses the height at which the player's bike last passed a path node,
// as its progress tracker keeps it (the tracker's own field bears the name the bonuses'
// interface gives its method).
#include "platform/core/Component.h"
#include "progress/LastTopSource.h"
#include "race/playerPosition.h"

namespace skid {

class PlayerLastTop : public Component, public LastTopSource {
public:
    const playerPosition* tracker = nullptr;
    float lastTop() const override { return tracker ? tracker->lastTop : 0.0f; }
};

} // namespace skid
