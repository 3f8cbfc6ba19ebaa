#pragma once
// The autopilot's answers to the race's questions, for unattended runs: when the checkpoint
// clock runs out it takes the extra-time video (whatever the ad service then says decides
// the race), and if the video cannot help it declines, so a headless race always ends.
#include "platform/core/Component.h"

namespace skid {

class RaceAutopilot : public Component {
public:
    float patience = 8.0f;  // real s to wait on the offer before declining

protected:
    void update() override;

private:
    bool asked_ = false;
    float waited_ = 0.0f;
};

} // namespace skid
