/*
 * Runs one pretend video at a time: show() stores the callback and opens the ad, and answer()
 * closes it first, so the callback finds adShowing() false.
 */
#include "platform/services/ScriptedVideoAdNetwork.h"

#include <stdexcept>

namespace skid {

bool ScriptedVideoAdNetwork::isReady(const std::string& placement) const {
    // Nothing is ready until initialize() has been called, whatever the flags say; a placement
    // with an unknown name is never ready.
    if (!isInitialized()) return false;
    if (placement == "rewardedVideo") return rewardedReady;
    return placement.empty() && defaultReady;
}

void ScriptedVideoAdNetwork::show(const std::string& placement, ShowDone done) {
    if (throwOnShow) throw std::runtime_error("scripted video network: show threw");
    shows.push_back(placement);
    done_ = std::move(done);
    open_ = true;
}

void ScriptedVideoAdNetwork::answer(VideoShowResult result) {
    open_ = false;
    last_ = result;
    if (done_) done_(result);
}

void ScriptedVideoAdNetwork::answerAgain() {
    if (last_ && done_) done_(*last_);
}

void ScriptedVideoAdNetwork::beginFrame(Engine&, float) {
    if (open_ && autoAnswer) answer(*autoAnswer);
}

} // namespace skid
