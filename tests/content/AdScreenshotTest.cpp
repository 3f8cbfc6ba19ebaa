// The advertising screens as a player sees them, rendered offscreen over the real scenes with
// the desktop ad networks, at the screen shapes of ScreenShapes.h: the consent prompt on a
// first start, a rewarded video's overlay, an interstitial's overlay, and the
// video-not-available notice in the race and in the garage. Written as PNGs under the build
// folder for a person to look at. Skips itself when no display can be opened.
#include <gtest/gtest.h>

#include "app/DesktopAdWiring.h"
#include "frontend/SavedRecord.h"
#include "platform/services/DesktopAdSettings.h"
#include "race/Menu_Manager.h"
#include "race/Rank_Manager.h"
#include "tests/content/SceneRig.h"
#include "tests/content/ScreenShapes.h"

namespace skid {
namespace {

using test::kShapes;
using test::Shape;
constexpr float kFrame = 1.0f / 20.0f;  // coarse frames: software GL is slow

class AdShots : public ::testing::TestWithParam<Shape> {
protected:
    bool open(const std::string& scene, bool available, bool answered, int level = 1) {
        GameContext c;
        c.level = level;
        rig = std::make_unique<test::SceneRig>(c, RenderMode::Offscreen, GetParam().width, GetParam().height);
        if (!rig->started.ok()) return false;
        DesktopAdSettings s;
        for (DesktopAdBehaviour* b : {&s.main, &s.video, &s.extra, &s.mediation}) {
            b->available = available;
            b->loadSeconds = 0.1f;
            b->adSeconds = 30.0f;  // long enough to be photographed
        }
        DesktopAdWiring::install(rig->engine, s);
        PrefsStore& prefs = *rig->engine.system<PrefsStore>();
        prefs.writeInt(SavedRecord::FirstRunDone, 1);
        if (answered) prefs.writeInt(SavedRecord::AdConsent, 1);
        EXPECT_TRUE(rig->load(scene));
        rig->seconds(0.5f, kFrame);
        return true;
    }
    // The picture, saved; returns the pixel at (x, y) as fractions of the width and height.
    Vec3 shot(const std::string& what, Vec2 probe = {0.02f, 0.5f}) {
        rig->engine.run(1, kFrame);  // the last change is laid out and drawn
        test::writeShot(*rig->renderer, std::string(SKID_SHOT_DIR) + "/ads", what, GetParam());
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (!rig->renderer->readPixels(px, w, h) || px.empty()) return Vec3(0.0f);
        const size_t i = (static_cast<size_t>(probe.y * (h - 1)) * w + static_cast<size_t>(probe.x * (w - 1))) * 4;
        return Vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
    }
    // Past "GO!", the checkpoint clock runs out.
    void timeOut() {
        rig->seconds(3.7f, kFrame);
        Menu_Manager::instance->gameObject().getComponent<Rank_Manager>()->passedTime = 0.01f;
        rig->engine.run(3, kFrame);
    }

    std::unique_ptr<test::SceneRig> rig;
};

TEST_P(AdShots, TheConsentPromptOnAFirstStart) {
    if (!open("Main_Menu", true, false)) GTEST_SKIP() << "no display for offscreen rendering";
    ASSERT_TRUE(rig->at("ConsentPrompt")->activeSelf());
    const Vec3 edge = shot("consent_prompt");
    EXPECT_LT(edge.x + edge.y + edge.z, 1.2f) << "the menu is dimmed behind the question";
}

TEST_P(AdShots, TheOverlayOfARewardedVideoAndOfAnInterstitial) {
    if (!open("Main_Game", true, true)) GTEST_SKIP() << "no display for offscreen rendering";
    timeOut();
    ASSERT_TRUE(Menu_Manager::instance->offerShown());
    rig->tap("WatchVideo", kFrame);
    rig->seconds(1.0f, kFrame);
    const Vec3 backdrop = shot("ad_overlay_rewarded_video");
    EXPECT_LT(backdrop.x + backdrop.y + backdrop.z, 0.3f) << "the overlay covers the race";
    rig->tap("Close", kFrame);
    rig->seconds(0.5f, kFrame);
    rig->tap("Decline", kFrame);
    rig->seconds(1.0f, kFrame);
    rig->tap("Continue", kFrame);  // the race interstitial
    rig->seconds(0.5f, kFrame);
    shot("ad_overlay_interstitial");
}

TEST_P(AdShots, TheVideoNotAvailableNoticeInTheRaceAndTheGarage) {
    if (!open("Main_Game", false, true)) GTEST_SKIP() << "no display for offscreen rendering";
    timeOut();
    rig->tap("WatchVideo", kFrame);
    ASSERT_TRUE(Menu_Manager::instance->videoAdUnavailUI->activeSelf());
    shot("no_video_notice_race");
    rig.reset();
    ASSERT_TRUE(open("Main_Menu", false, true));
    rig->toGarage(kFrame);
    rig->tap("MenuCanvas/Garage/GarageUI/Next", kFrame);
    rig->seconds(0.5f, kFrame);
    rig->tap("MenuCanvas/Garage/GarageUI/TrialButton", kFrame);
    rig->tap("MenuCanvas/Garage/TrialPrompt/Panel/Yes", kFrame);
    ASSERT_TRUE(rig->at("MenuCanvas/Garage/VideoUnavailable")->activeInHierarchy());
    shot("no_video_notice_garage");
}

INSTANTIATE_TEST_SUITE_P(Shapes, AdShots, ::testing::ValuesIn(kShapes), test::shapeName);

} // namespace
} // namespace skid
