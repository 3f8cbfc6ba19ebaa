#pragma once
// Spins a checkpoint marker about its own z axis.
#include "platform/core/Component.h"

namespace skid {

class Checkpoint_Rotater : public Component {
public:
    float speed = 40.0f;  // degrees per second

protected:
    void update() override;
};

} // namespace skid
