// The desktop stand-ins of the four ad networks: what each outcome of the settings makes the
// game hear, readiness after the load delay and an absent network, the overlay's close button,
// one ad at a time, real time, scene loads, and the settings file.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/DesktopAdMediation.h"
#include "platform/services/DesktopAdScreen.h"
#include "platform/services/DesktopExtraAdNetwork.h"
#include "platform/services/DesktopMainAdNetwork.h"
#include "platform/services/DesktopVideoAdNetwork.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"

using namespace skid;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One engine with one ad screen, plus the list of everything the game was told. Networks are added
// by the test and all take the same screen. The subscriptions are declared last and so are dropped
// first, before the list their handlers write to.
struct Rig {
    Engine engine;
    DesktopAdScreen* screen = nullptr;
    std::vector<std::string> heard;
    std::vector<Subscription> subs;

    Rig() {
        engine.log().setEcho(false);
        screen = &engine.addSystem<DesktopAdScreen>(engine);
    }
    // Rounds to the nearest whole frame: 0.2 s gives 12 frames. Without the added half, a quotient
    // just below 12 would be cut to 11.
    void seconds(float s) { engine.run(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    // The text is copied into the handler, but the rig is held by pointer, so a rig must not be
    // moved once it has handed out a handler.
    auto record(std::string what) {
        return [this, what] { heard.push_back(what); };
    }
    // Shows an ad and leaves it alone until it is over; what the game heard.
    template <class Show>
    std::string showAndListen(Show&& show) {
        // The Throws outcome surfaces as a runtime_error out of the show call itself. It is noted
        // as an entry like any other, so the table can compare it; another exception type would
        // still fail the test.
        try {
            show();
        } catch (const std::runtime_error&) {
            heard.push_back("threw");
        }
        // Longer than the half-second ad that fast() sets up, so the ad has ended by itself before
        // the entries are joined.
        seconds(1.0f);
        std::string s;
        for (const std::string& e : heard) s += (s.empty() ? "" : ",") + e;
        return s;
    }
};

// Short times that fit the waits in the helpers: 0.1 s of loading inside a 0.2 s wait, and a 0.5 s
// ad inside the one second of showAndListen.
DesktopAdBehaviour fast(DesktopAdOutcome outcome) {
    DesktopAdBehaviour b;
    b.loadSeconds = 0.1f;
    b.adSeconds = 0.5f;
    b.outcome = outcome;
    return b;
}

const char* resultName(VideoShowResult r) {
    switch (r) {
        case VideoShowResult::Failed: return "failed";
        case VideoShowResult::Skipped: return "skipped";
        case VideoShowResult::Finished: return "finished";
    }
    return "?";
}

// Each network's rewarded video, loaded, shown and left alone; what the game heard.
std::string mainRewarded(const DesktopAdBehaviour& b) {
    Rig r;
    auto& net = r.engine.addSystem<DesktopMainAdNetwork>(b, *r.screen);
    // The init entry is recorded before the video is shown, which is why each row for this network
    // in the table starts with it.
    net.initialize(r.record("init"));
    r.seconds(0.2f);
    auto& video = net.rewardedVideo();
    r.subs.push_back(video.rewarded.subscribe([&r](const AdReward&) { r.heard.push_back("rewarded"); }));
    r.subs.push_back(video.closed.subscribe(r.record("closed")));
    // This network needs an explicit load after initialising, so there are two waits: one for the
    // start-up, one for the load. The handlers are attached first so that no event is missed.
    video.load({}, "unit");
    r.seconds(0.2f);
    if (!video.isLoaded()) return "not loaded";
    return r.showAndListen([&] { video.show(); });
}

std::string videoRewarded(const DesktopAdBehaviour& b) {
    Rig r;
    auto& net = r.engine.addSystem<DesktopVideoAdNetwork>(b, *r.screen);
    // No load call follows: initialising alone makes the placement ready once the delay has
    // passed.
    net.initialize("game");
    r.seconds(0.2f);
    if (!net.isReady("rewardedVideo")) return "not ready";
    return r.showAndListen(
        [&] { net.show("rewardedVideo", [&r](VideoShowResult res) { r.heard.push_back(resultName(res)); }); });
}

std::string mediationRewarded(const DesktopAdBehaviour& b) {
    Rig r;
    auto& net = r.engine.addSystem<DesktopAdMediation>(b, *r.screen);
    // Subscribed before init, so whatever the network sends from its start onwards is heard.
    r.subs.push_back(net.rewardedVideoRewarded.subscribe([&r](const MediationReward&) { r.heard.push_back("rewarded"); }));
    r.subs.push_back(net.rewardedVideoClosed.subscribe(r.record("closed")));
    r.subs.push_back(net.rewardedVideoShowFailed.subscribe([&r](const MediationError&) { r.heard.push_back("show failed"); }));
    net.init("key");
    r.seconds(0.2f);
    if (!net.isRewardedVideoAvailable()) return "not available";
    return r.showAndListen([&] { net.showRewardedVideo(); });
}

std::string extraInterstitial(const DesktopAdBehaviour& b) {
    Rig r;
    auto& net = r.engine.addSystem<DesktopExtraAdNetwork>(b, *r.screen);
    r.subs.push_back(net.interstitialClosed.subscribe(r.record("closed")));
    // An interstitial has to be cached for a location before it can be shown there, and the same
    // location is used for caching, asking and showing.
    net.cacheInterstitial(ExtraAdNetwork::defaultLocation);
    r.seconds(0.2f);
    if (!net.hasInterstitial(ExtraAdNetwork::defaultLocation)) return "not cached";
    return r.showAndListen([&] { net.showInterstitial(ExtraAdNetwork::defaultLocation); });
}

} // namespace

TEST(DesktopAdNetworks, EachOutcomeOfTheSettingsIsWhatTheGameHears) {
    using O = DesktopAdOutcome;
    struct Case {
        const char* network;
        std::string (*run)(const DesktopAdBehaviour&);
        O outcome;
        const char* heard;
    };
    // The same outcome reaches the game differently by network. Failed is a plain close on main
    // and extra, a result value on video and an event of its own on mediation. On main, only the
    // missing reward separates Skipped and Failed from Completed; on extra, Completed and Failed
    // sound the same.
    const Case cases[] = {
        {"main", mainRewarded, O::Completed, "init,rewarded,closed"},
        {"main", mainRewarded, O::Skipped, "init,closed"},
        {"main", mainRewarded, O::Failed, "init,closed"},
        {"main", mainRewarded, O::Throws, "init,threw"},
        {"video", videoRewarded, O::Completed, "finished"},
        {"video", videoRewarded, O::Skipped, "skipped"},
        {"video", videoRewarded, O::Failed, "failed"},
        {"video", videoRewarded, O::Throws, "threw"},
        {"mediation", mediationRewarded, O::Completed, "rewarded,closed"},
        {"mediation", mediationRewarded, O::Skipped, "closed"},
        {"mediation", mediationRewarded, O::Failed, "show failed"},
        {"mediation", mediationRewarded, O::Throws, "threw"},
        {"extra", extraInterstitial, O::Completed, "closed"},
        {"extra", extraInterstitial, O::Failed, "closed"},
        {"extra", extraInterstitial, O::Throws, "threw"},
    };
    // Each run builds its own rig, so nothing heard in one row can leak into the next.
    for (const Case& c : cases) EXPECT_EQ(c.run(fast(c.outcome)), c.heard) << c.network << " " << static_cast<int>(c.outcome);
}

TEST(DesktopAdNetworks, ReadyAfterTheLoadDelayAndNeverWhenAbsent) {
    Rig r;
    DesktopAdBehaviour slow = fast(DesktopAdOutcome::Completed);
    // The checks sit on both sides of this delay: not ready after 1.9 s, ready after 2.1 s.
    slow.loadSeconds = 2.0f;
    DesktopAdBehaviour absent = slow;
    absent.available = false;
    auto& video = r.engine.addSystem<DesktopVideoAdNetwork>(slow, *r.screen);
    auto& mediation = r.engine.addSystem<DesktopAdMediation>(absent, *r.screen);
    auto& main = r.engine.addSystem<DesktopMainAdNetwork>(absent, *r.screen);
    std::string message;
    // Attached before the load below, because the refusal arrives as an event and the message
    // would otherwise be lost.
    r.subs.push_back(main.rewardedVideo().failedToLoad.subscribe([&](const std::string& m) { message = m; }));
    video.initialize("game");
    mediation.init("key");
    main.initialize(r.record("init"));
    EXPECT_FALSE(video.isReady("rewardedVideo")) << "nothing is ready inside the call";
    r.seconds(1.9f);
    EXPECT_FALSE(video.isReady("rewardedVideo"));
    r.seconds(0.2f);
    EXPECT_TRUE(video.isReady("rewardedVideo"));
    EXPECT_TRUE(video.isReady(""));
    EXPECT_FALSE(video.isReady("somewhereElse"));
    EXPECT_EQ(r.heard, std::vector<std::string>{"init"}) << "an absent network still initialises";
    main.rewardedVideo().load({}, "unit");
    // Five times the load delay, so an absent network that was merely slow would have become ready
    // by now.
    r.seconds(10.0f);
    EXPECT_FALSE(mediation.isRewardedVideoAvailable()) << "an absent network keeps trying, and has nothing";
    EXPECT_FALSE(main.rewardedVideo().isLoaded());
    EXPECT_EQ(message, "No fill");
}

TEST(DesktopAdScreen, TheCloseButtonSkipsAVideoAndTheOverlayCountsRealTimeAcrossALoad) {
    Rig r;
    r.engine.addSystem<UiSystem>();  // the overlay is drawn, with its button
    r.engine.scenes().add("Next", [](SceneBuild&) {});
    DesktopAdBehaviour b = fast(DesktopAdOutcome::Completed);
    // Long enough to still be running after the scene load and the second of waiting, so that it
    // is the button that ends it.
    b.adSeconds = 3.0f;
    auto& video = r.engine.addSystem<DesktopVideoAdNetwork>(b, *r.screen);
    video.initialize("game");
    r.seconds(0.2f);
    video.show("rewardedVideo", [&r](VideoShowResult res) { r.heard.push_back(resultName(res)); });
    // Asked for while the first ad is up. The refusal goes to this request's own callback and
    // leaves the first one pending.
    video.show("", [&r](VideoShowResult res) { r.heard.push_back(std::string("second ") + resultName(res)); });
    r.engine.run(1, kFrame);
    EXPECT_EQ(r.heard, std::vector<std::string>{"second failed"}) << "one ad at a time";
    EXPECT_TRUE(video.adShowing());
    r.engine.setTimeScale(0.0f);
    ASSERT_TRUE(r.engine.loadScene("Next"));
    r.seconds(1.0f);
    GameObject* close = r.engine.find("Close");
    ASSERT_NE(close, nullptr) << "the overlay is kept across the load";
    // One frame and then one second have passed since the show: 3 - 0.017 - 1 = 1.983, inside the
    // tolerance around 2.
    EXPECT_NEAR(r.screen->secondsLeft(), 2.0f, 0.05f) << "real time runs at time scale 0";
    close->getComponent<UiButton>()->click();
    r.engine.run(1, kFrame);
    EXPECT_EQ(r.heard.back(), "skipped");
    EXPECT_FALSE(video.adShowing());
    // The result is heard one frame after the click; the overlay object is looked for only after
    // another, which leaves a frame for its removal.
    r.engine.run(1, kFrame);
    EXPECT_EQ(r.engine.find("AdOverlay"), nullptr);
}

TEST(DesktopAdSettings, PartialFilesKeepDefaultsAndFaultsNameTheirField) {
    LoadResult<DesktopAdSettings> ok = DesktopAdSettings::parse(
        nlohmann::json::parse(R"({"internet": false, "networks": {"video": {"available": false, "outcome": "throws"}}})"), "t.json");
    ASSERT_TRUE(ok.ok()) << ok.error().message();
    EXPECT_FALSE(ok.value().internet);
    EXPECT_FALSE(ok.value().video.available);
    EXPECT_EQ(ok.value().video.outcome, DesktopAdOutcome::Throws);
    EXPECT_TRUE(ok.value().main.available);
    // Compared with a freshly built behaviour rather than a fixed number, so changing the default
    // does not break the test.
    EXPECT_FLOAT_EQ(ok.value().mediation.adSeconds, DesktopAdBehaviour{}.adSeconds);
    // One row per kind of fault: an unknown outcome word, an unknown network, a number out of
    // range and a misspelt key. The last shows that unknown keys are refused, not skipped.
    const struct {
        const char* json;
        const char* field;
    } bad[] = {
        {R"({"networks": {"video": {"outcome": "maybe"}}})", "networks.video.outcome"},
        {R"({"networks": {"radio": {}}})", "networks.radio"},
        {R"({"networks": {"main": {"adSeconds": 9000}}})", "networks.main.adSeconds"},
        {R"({"networks": {"extra": {"avialable": true}}})", "networks.extra.avialable"},
    };
    for (const auto& b : bad) {
        LoadResult<DesktopAdSettings> r = DesktopAdSettings::parse(nlohmann::json::parse(b.json), "t.json");
        ASSERT_FALSE(r.ok()) << b.json;
        // Looks for the full dotted path, so the message has to lead to the exact place in the
        // file and not just name the last key.
        EXPECT_NE(r.error().message().find(b.field), std::string::npos) << r.error().message();
    }
}

TEST(ServiceEvent, HandlersMayDropSubscriptionsAndTheOwnerWhileItSends) {
    // Held by pointer so that a handler can destroy the event while it is sending.
    auto owner = std::make_unique<ServiceEvent<int>>();
    std::vector<std::string> heard;
    // Declared ahead of the first handler, which captures it by reference, and filled in
    // afterwards. It must be set before the emit for the drop to mean anything.
    Subscription second;
    Subscription first = owner->subscribe([&](int v) {
        heard.push_back("first " + std::to_string(v));
        second.reset();  // dropped before its turn: not called
        owner.reset();   // the event's owner goes away mid-send
    });
    second = owner->subscribe([&](int) { heard.push_back("second"); });
    // The event no longer exists when this returns, so sending must not touch the owner's members
    // after a handler has run.
    owner->emit(7);
    EXPECT_EQ(heard, std::vector<std::string>{"first 7"});
    first.reset();  // outlives its event: dropping it is harmless

    ServiceEvent<> again;
    Subscription s = again.subscribe([&] { heard.push_back("again"); });
    // The new handler is added before the assignment drops the old one, so for a moment there are
    // two; the count below proves that the old one went.
    s = again.subscribe([&] { heard.push_back("replaced"); });
    again.emit();
    EXPECT_EQ(heard.back(), "replaced");
    EXPECT_EQ(again.listeners(), 1u) << "a replaced subscription leaves no handler behind";
}
