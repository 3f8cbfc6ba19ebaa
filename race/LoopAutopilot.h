#pragma once
// Keeps a computer driver lapping a closed track: when it reaches its end node it starts
// over from its start node, so an unattended ride never stops.
#include "platform/core/Component.h"

namespace skid {

class AI_Movement;

class LoopAutopilot : public Component {
public:
    AI_Movement* driver = nullptr;
    int laps() const { return laps_; }

protected:
    void update() override;

private:
    int laps_ = 0;
};

} // namespace skid
