/*
 * Queues the callbacks of rewarded video requests and gives them all one outcome together.
 */
#include "platform/services/ScriptedAdService.h"

namespace skid {

void ScriptedAdService::showRewardedVideo(VideoDone done) {
    ++videoRequests;
    pending_.push_back(std::move(done));
}

void ScriptedAdService::answer(VideoOutcome outcome) {
    std::vector<VideoDone> due;
    // Emptied before the calls, so a callback that asks for another video queues it for a later
    // answer.
    due.swap(pending_);
    for (VideoDone& d : due) d(outcome);
}

void ScriptedAdService::beginFrame(Engine&, float) {
    if (answerAtOnce && !pending_.empty()) answer(nextOutcome);
}

} // namespace skid
