#pragma once
// What the app's report reads of a race: every rider's progress and the result. The ride is
// over for a headless run once the result is shown and the finishing slow motion has had
// `settleSeconds` of real time.
#include "race/RideStatus.h"

namespace skid {


class RaceStatus : public RideStatus {
public:
    float settleSeconds = 1.0f;

    std::vector<RiderStatus> riders() const override;
    std::optional<double> playerRaceTime() const override;
    bool allFinished() const override;

protected:
    void update() override;

private:
    float sinceResult_ = 0.0f;
    std::optional<double> goTime_;  // level time of "GO!"
};

} // namespace skid
