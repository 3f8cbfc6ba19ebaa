#pragma once
// The tests' advertising: records what was asked and answers rewarded videos with the
// outcome a test sets, when the test says so.
#include <vector>

#include "platform/services/AdService.h"

namespace skid {

class ScriptedAdService final : public AdService {
public:
    VideoOutcome nextOutcome = VideoOutcome::Completed;
    bool answerAtOnce = true;          // answer in the next frame; false: wait for answer()
    std::vector<AdSlot> interstitials; // every interstitial shown, in order
    int videoRequests = 0;

    void showInterstitial(AdSlot slot) override { interstitials.push_back(slot); }
    void showRewardedVideo(VideoDone done) override;
    bool showing() const override { return !pending_.empty(); }
    // Answers every waiting request with `outcome`.
    void answer(VideoOutcome outcome);

    void beginFrame(Engine&, float) override;
    void sceneUnloaded(Engine&) override { pending_.clear(); }

private:
    std::vector<VideoDone> pending_;
};

} // namespace skid
