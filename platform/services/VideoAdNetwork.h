#pragma once
// The video ad network: ads on named placements ("rewardedVideo"; the empty name is the default
// placement, which serves interstitials). The network loads its placements by itself once it
// is initialised, and again after each show. show() answers through its callback in a later
// frame on the game thread; it may throw when the network's library fails.
#include <functional>
#include <string>

#include "platform/core/EngineSystem.h"

namespace skid {

enum class VideoShowResult { Failed, Skipped, Finished };

class VideoAdNetwork : public EngineSystem {
public:
    using ShowDone = std::function<void(VideoShowResult)>;

    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& gameId) = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    virtual void show(const std::string& placement, ShowDone done) = 0;

    virtual bool adShowing() const = 0;
};

} // namespace skid
