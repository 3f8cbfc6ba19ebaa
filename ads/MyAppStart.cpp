/*
 * Brings up the mediation service for a scene and forwards app pauses to it. Consent is passed on
 * before init, both at start and after an answer, so the service has it when it starts.
 */
#include "ads/MyAppStart.h"

#include "ads/AdConsent.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdMediation.h"

namespace skid {

void MyAppStart::onStart() {
    log("MyAppStart: starting the ad mediation service");
    AdMediation* mediation = engine().system<AdMediation>();
    const PrefsStore* prefs = engine().system<PrefsStore>();
    const ConsentChoice choice = prefs ? AdConsent::read(*prefs) : ConsentChoice::Unanswered;
    // Comes before the mediation check, so the prompt appears even without that service.
    if (choice == ConsentChoice::Unanswered && concentPromptObj) concentPromptObj->setActive(true);
    if (!mediation) return;
    mediation->setClientSideCallbacks(true);
    mediation->validateIntegration();
    // With false as the last argument, a start never counts as a withdrawal.
    AdConsent::tellMediation(engine(), choice, false);
    mediation->init(appKey);
}

void MyAppStart::SetGameConsent(int value) {
    AdConsent::answer(engine(), value);
    if (AdMediation* mediation = engine().system<AdMediation>()) mediation->init(appKey);
}

void MyAppStart::onAppPause(bool paused) {
    log(paused ? "MyAppStart: the app is paused" : "MyAppStart: the app is resumed");
    if (AdMediation* mediation = engine().system<AdMediation>()) mediation->onApplicationPause(paused);
}

} // namespace skid
