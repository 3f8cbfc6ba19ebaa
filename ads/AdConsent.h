#pragma once
// The player's advertising-consent answer, kept under "myconcent": absent or 0 not answered
// yet, 1 accepted, 2 (or more) declined. Consent is never assumed: only an explicit accept
// counts as consent, so until then requests are non-personalised ("npa" = "1"), the mediation
// service is told no, and the advertiser identifier is not passed on. While the answer is a
// denial, the networks that cannot be told the answer (the video and the extra network) are
// not asked for ads at all.
#include <string>

namespace skid {

class Engine;
class PrefsStore;

enum class ConsentChoice { Unanswered, Accepted, Denied };

namespace AdConsent {

ConsentChoice read(const PrefsStore& prefs);
// "1" unless the player accepted.
std::string npaFlag(const PrefsStore& prefs);
// Whether a network that cannot be told the answer may be asked for ads.
bool untoldNetworksAllowed(const Engine& engine);

// A consent prompt's answer (Unset 0, Accept 1, Deny 2): stored, told to the mediation
// service and the extra network at once, and every consent prompt of the scene closed. An
// Unset (or negative) answer stores 0: the prompt comes back at the next start.
ConsentChoice answer(Engine& engine, int value);
// Tells the mediation service: consent only after an accept, and the advertiser identifier as
// its user identifier then; withdrawn (`wasAccepted`) it takes the identifier back.
void tellMediation(Engine& engine, ConsentChoice choice, bool wasAccepted);

} // namespace AdConsent
} // namespace skid
