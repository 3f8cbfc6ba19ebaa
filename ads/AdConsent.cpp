/*
 * Turns the single stored consent number into the decisions the ad code acts on. Reads go through
 * read(), so the mapping from number to choice sits in one place, and answer() is the write path:
 * it stores, reads back, then passes the result on to the ad services.
 */
#include "ads/AdConsent.h"

#include "ads/MyAppStart.h"
#include "ads/Video_Ads_Manager.h"
#include "ads/extra_Ads.h"
#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdMediation.h"

namespace skid::AdConsent {

namespace {
constexpr int kAccepted = 1;
constexpr int kDenied = 2;
} // namespace

ConsentChoice read(const PrefsStore& prefs) {
    const int c = prefs.readInt(SavedRecord::AdConsent);
    if (c == kAccepted) return ConsentChoice::Accepted;
    if (c >= kDenied) return ConsentChoice::Denied;
    return ConsentChoice::Unanswered;
}

std::string npaFlag(const PrefsStore& prefs) { return read(prefs) == ConsentChoice::Accepted ? "0" : "1"; }

bool untoldNetworksAllowed(const Engine& engine) {
    const PrefsStore* prefs = engine.system<PrefsStore>();
    // Only a stored denial blocks these networks; an unanswered prompt or a missing store does
    // not.
    return !prefs || read(*prefs) != ConsentChoice::Denied;
}

void tellMediation(Engine& engine, ConsentChoice choice, bool wasAccepted) {
    AdMediation* mediation = engine.system<AdMediation>();
    if (!mediation) return;
    const bool accepted = choice == ConsentChoice::Accepted;
    mediation->setConsent(accepted);
    // With no earlier accept to withdraw, a refusal makes no setUserId call at all.
    if (accepted) mediation->setUserId(mediation->advertiserId());
    else if (wasAccepted) mediation->setUserId("");
}

ConsentChoice answer(Engine& engine, int value) {
    PrefsStore* prefs = engine.system<PrefsStore>();
    if (!prefs) return ConsentChoice::Unanswered;
    // Taken before the write, since afterwards an earlier accept could no longer be told from no
    // answer.
    const bool wasAccepted = read(*prefs) == ConsentChoice::Accepted;
    // Clamps to the three stored states: 7 is kept as 2, -1 as 0.
    prefs->writeInt(SavedRecord::AdConsent, value >= kDenied ? kDenied : value == kAccepted ? kAccepted : 0);
    const ConsentChoice choice = read(*prefs);
    tellMediation(engine, choice, wasAccepted);
    if (extra_Ads* extra = extra_Ads::instance) extra->applyConsent(choice);
    // One answer serves every prompt: none is left asking again.
    for (Video_Ads_Manager* v : engine.findAll<Video_Ads_Manager>())
        if (v->concentPromptObj) v->concentPromptObj->setActive(false);
    for (MyAppStart* s : engine.findAll<MyAppStart>())
        if (s->concentPromptObj) s->concentPromptObj->setActive(false);
    return choice;
}

} // namespace skid::AdConsent
