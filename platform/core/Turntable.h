#pragma once
// Spins its object about a local axis at a constant rate, in scaled game time: a bike on a
// showroom stand. Switched off it keeps the angle it reached.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class Turntable : public Component {
public:
    Vec3 axis{0.0f, 1.0f, 0.0f};   // in the parent's frame
    float degreesPerSecond = 20.0f;

protected:
    void update() override;
};

} // namespace skid
