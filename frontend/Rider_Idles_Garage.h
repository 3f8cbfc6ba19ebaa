#pragma once
// Keeps the rider model alive while the player chooses a rider: each time its animation
// controller comes back to rest ("No_Animation"), a new idle is drawn at random from the six
// (integer parameter "RiderAnimation", 0 to 5). Switched on only in rider selection.
#include <cstdint>
#include <random>

#include "platform/core/Component.h"

namespace skid {

class Animator;

class Rider_Idles_Garage : public Component {
public:
    static constexpr const char* kRestState = "No_Animation";
    static constexpr const char* kParameter = "RiderAnimation";
    static constexpr int kIdles = 6;

    Animator* thisAnima = nullptr;           // the rider model's state machine, from its own object
    bool calledOnce = false;                 // an idle has been drawn for the current rest
    uint32_t seed = 1;                       // the draws' random stream

    // Back to rest with idle 0 queued (browsing to another rider, leaving rider selection).
    void ForceResetAnimation();
    // Back to rest with no idle to follow.
    void ForcedStopAnimation();

protected:
    void onCreated() override;
    void update() override;

private:
    std::mt19937 random_;
};

} // namespace skid
