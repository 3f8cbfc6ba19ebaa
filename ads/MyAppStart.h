#pragma once
// Start-up of the ad mediation service, on every scene's first run: client-side callbacks on,
// the integration self-test, the player's consent answer, then the service started with the
// application key. It shows the consent prompt while no answer has been given.
//
// Consent is never assumed: until the player accepts, the service is told no and is not given
// the advertiser identifier as its user identifier (which is never logged either). An answer
// at either prompt reaches the service at once (AdConsent::answer) and closes the prompts.
#include <string>

#include "platform/core/Component.h"

namespace skid {

class GameObject;

class MyAppStart : public Component {
public:
    enum class GDPRConsent { Unset = 0, Accept = 1, Deny = 2 };

    std::string appKey;  // the mediation service's application key (setting)
    GameObject* concentPromptObj = nullptr;

    void SetGameConsent(int value);

protected:
    void onStart() override;

public:
    void onAppPause(bool paused) override;
};

} // namespace skid
