#pragma once
// Keeps a computer driver lapping a closed track: when it reaches its end node it starts
// over from its start node, so an unattended ride never stops. Its PathProgress counts the
// laps and keeps the first lap's finish.
#include "platform/core/Component.h"

namespace skid {

class AI_Movement;

class LoopAutopilot : public Component {
public:
    AI_Movement* driver = nullptr;
    // Arrivals at the end node so far.
    int laps() const;

protected:
    void update() override;
};

} // namespace skid
