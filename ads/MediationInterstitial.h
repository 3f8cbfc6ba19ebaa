#pragma once
// The game's adapter to the mediation service's interstitial, one per scene: loaded at the
// scene's first run and again after each close; the second link of the interstitial chain.
#include "platform/core/Component.h"
#include "platform/services/ServiceEvent.h"

namespace skid {

class MediationInterstitial : public Component {
public:
    static inline MediationInterstitial* instance = nullptr;

    void ShowInterstitial();
    void LoadInterstitial();

protected:
    void onCreated() override;
    void onStart() override;
    void onDestroy() override;

private:
    Subscription loadFailed_, showFailed_, closed_;
};

} // namespace skid
