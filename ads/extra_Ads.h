#pragma once
// The extra ad network's manager, one for the app's run (a copy that a later scene load brings
// removes itself): the second interstitial, shown when the player leaves a race from the pause
// menu and on every second replay, cached at the default location automatically. The network
// cannot be told the player's consent answer, so while it is a denial it is asked for nothing.
#include <cstdint>

#include "platform/core/Component.h"

namespace skid {

enum class ConsentChoice;

class extra_Ads : public Component {
public:
    static inline extra_Ads* instance = nullptr;
    // Replays since the last attempt at the second interstitial, for the app's run (it lives
    // as long as the one kept manager).
    int32_t count = 0;

    void ShowAds();
    void ShowAdsSecond();
    // Caching follows the consent answer: off while it is a denial.
    void applyConsent(ConsentChoice choice);

protected:
    void onCreated() override;
    void onStart() override;
    void onDestroy() override;
};

} // namespace skid
