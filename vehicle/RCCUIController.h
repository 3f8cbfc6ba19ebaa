#pragma once
#include <cstdint>

#include "platform/core/Component.h"

namespace skid {

// One on-screen bike button: a held flag and a ramped output the input stage reads.
class RCCUIController : public Component {
public:
    float input = 0.0f;        // 0 ... 1 for direction 1, -1 ... 0 otherwise
    float sensitivity = 3.0f;  // ramp rate, units per second
    int32_t direction = 1;     // 1 = positive button; anything else = negative button
    bool pressing = false;

    // Bound to the widget's pointer press and release.
    void onPointerDown() { pressing = true; }
    void onPointerUp() { pressing = false; }

    // The per-frame ramp over dt seconds.
    void ramp(float dt);

protected:
    void update() override;
};

} // namespace skid
