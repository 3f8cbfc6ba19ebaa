/*
 * Plays rewarded videos on the desktop ad service and counts interstitials on a scripted one. The
 * video tests pass a recording callback into the request, step the engine frame by frame and then
 * check what was recorded. Nothing is recorded until frames run, so the checks after the request
 * depend on those steps. The interstitial test needs no engine and reads the list the scripted
 * service keeps.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/ScriptedAdService.h"

using namespace skid;

namespace {

// The callback keeps a pointer to this object, so it has to stay in place for as long as frames
// may still deliver an answer.
struct Answers {
    std::vector<VideoOutcome> got;
    AdService::VideoDone record() {
        return [this](VideoOutcome o) { got.push_back(o); };
    }
};

TEST(DesktopAdService, VideoOutcomesComeFromTheSettingsOnceAndInRealTime) {
    struct Case {
        VideoOutcome setting;
        bool pressClose;
        VideoOutcome expected;
    };
    const std::vector<Case> cases{
        {VideoOutcome::Completed, false, VideoOutcome::Completed},
        {VideoOutcome::Skipped, false, VideoOutcome::Skipped},
        {VideoOutcome::Completed, true, VideoOutcome::Skipped},
        {VideoOutcome::Unavailable, false, VideoOutcome::Unavailable},
    };
    for (const Case& c : cases) {
        Engine engine;
        DesktopAdSettings settings;
        settings.videoOutcome = c.setting;
        settings.videoSeconds = 1.0f;
        auto& ads = engine.addSystem<DesktopAdService>(settings);
        engine.setTimeScale(0.0f);  // the race stands still while the video plays
        Answers answers;
        ads.showRewardedVideo(answers.record());
        EXPECT_TRUE(answers.got.empty()) << "never answered from inside the request";
        engine.frame(0.1f);
        if (c.pressClose) ads.skip();
        // Three seconds of frames for a one-second video, so a second answer would show up in the
        // count.
        for (int i = 0; i < 30; ++i) engine.frame(0.1f);
        ASSERT_EQ(answers.got.size(), 1u);
        EXPECT_EQ(answers.got[0], c.expected);
        EXPECT_FALSE(ads.showing());
        EXPECT_EQ(engine.find("AdOverlay"), nullptr);
    }
}

TEST(DesktopAdService, ASecondRequestWhileOnePlaysFindsNothingAndASceneLoadAnswersNobody) {
    Engine engine;
    engine.scenes().add("Empty", [](SceneBuild&) {});
    auto& ads = engine.addSystem<DesktopAdService>();
    Answers first, second;
    ads.showRewardedVideo(first.record());
    engine.frame(0.1f);
    ads.showRewardedVideo(second.record());
    engine.frame(0.1f);
    EXPECT_EQ(second.got, std::vector<VideoOutcome>{VideoOutcome::Unavailable});
    EXPECT_TRUE(ads.showing());
    engine.loadScene("Empty");
    for (int i = 0; i < 100; ++i) engine.frame(0.1f);
    EXPECT_TRUE(first.got.empty()) << "the screen that asked is gone";
}

TEST(AdService, TheSecondInterstitialComesOnEverySecondCall) {
    ScriptedAdService ads;
    // Calls 2 and 4 of the five show an ad, hence two entries.
    for (int i = 0; i < 5; ++i) ads.showSecondInterstitialEverySecondCall();
    EXPECT_EQ(ads.interstitials, (std::vector<AdSlot>{AdSlot::SecondInterstitial, AdSlot::SecondInterstitial}));
}

} // namespace
