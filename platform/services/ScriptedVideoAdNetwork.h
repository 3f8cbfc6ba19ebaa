#pragma once
// The video ad network for tests: which placements are ready is the test's to set; a show is
// answered by the test (answer), or at the next frame when `autoAnswer` is set. The last
// answer can be sent again, as a network that reports one video twice would.
#include <optional>
#include <string>
#include <vector>

#include "platform/services/VideoAdNetwork.h"

namespace skid {

class ScriptedVideoAdNetwork final : public VideoAdNetwork {
public:
    bool rewardedReady = true;  // "rewardedVideo"
    bool defaultReady = true;   // the default placement
    bool throwOnShow = false;
    std::optional<VideoShowResult> autoAnswer;
    std::vector<std::string> initializedWith;  // game identifiers, in order
    std::vector<std::string> shows;            // placements shown, in order

    bool isInitialized() const override { return !initializedWith.empty(); }
    void initialize(const std::string& gameId) override { initializedWith.push_back(gameId); }
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement, ShowDone done) override;
    bool adShowing() const override { return open_; }

    // Ends the show on screen with `result`.
    void answer(VideoShowResult result);
    // Sends the last answer to the same show once more.
    void answerAgain();

    void beginFrame(Engine&, float) override;

private:
    ShowDone done_;
    std::optional<VideoShowResult> last_;
    bool open_ = false;
};

} // namespace skid
