#pragma once
// The game's adapter to the mediation service's rewarded video, one per scene: the second
// link of the rewarded chain. A video it showed pays once, when the service reports it
// watched (before or after its close); a failed show resumes the sound and shows the notice.
#include "platform/core/Component.h"
#include "platform/services/ServiceEvent.h"

namespace skid {

class MediationRewardedVideo : public Component {
public:
    static inline MediationRewardedVideo* instance = nullptr;

    void ShowRewardedVideo();

protected:
    void onCreated() override;
    void onStart() override;
    void onDestroy() override;

private:
    Subscription closed_, rewarded_, showFailed_;
    bool rewardDue_ = false;  // a video was shown and has not paid yet
};

} // namespace skid
