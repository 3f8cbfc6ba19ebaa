// The settings page's values as the saved record holds them: defaults for absent keys, and a
// value the game never writes read as the nearest one the page offers, never as silence.
#include <gtest/gtest.h>

#include <optional>

#include "frontend/PlayerSettings.h"
#include "frontend/SavedRecord.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace skid {
namespace {

using P = PlayerSettings;

TEST(PlayerSettings, AbsentKeysGiveTheDefaultsAndStrayValuesTheNearestOffered) {
    struct Case {
        std::optional<int> stored;  // written under every key; none: an empty record
        int volume, graphics, renderScale, tilt;
        bool fullscreen, touchButtons;
    };
    const Case cases[] = {
        {std::nullopt, 100, P::kAutomatic, P::kAutomatic, 100, false, false},
        {0, 0, P::kAutomatic, P::kAutomatic, 50, false, false},  // a volume of 0 is a choice: silence
        {1, 0, P::kLow, P::kAutomatic, 50, true, true},
        {3, 0, P::kHigh, P::kAutomatic, 50, false, false},
        {75, 80, P::kAutomatic, 75, 80, false, false},
        {700, 100, P::kAutomatic, P::kAutomatic, 200, false, false},
        // The page never writes a negative volume; read as 0 it would mute the game.
        {-40, 100, P::kAutomatic, P::kAutomatic, 50, false, false},
        {-1, 100, P::kAutomatic, P::kAutomatic, 50, false, false},
    };
    for (const Case& c : cases) {
        Log log;
        auto prefs = PrefsStore::inMemory(log);
        if (c.stored)
            for (auto key : {P::VolumeKey, P::GraphicsKey, P::RenderScaleKey, P::TiltKey, P::FullscreenKey,
                             P::TouchButtonsKey})
                prefs->writeInt(key, *c.stored);
        const P s = P::read(*prefs);
        const std::string at = c.stored ? std::to_string(*c.stored) : "absent";
        EXPECT_EQ(s.volumePercent, c.volume) << at;
        EXPECT_EQ(s.graphics, c.graphics) << at;
        EXPECT_EQ(s.renderScalePercent, c.renderScale) << at;
        EXPECT_EQ(s.tiltPercent, c.tilt) << at;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << at;
        EXPECT_EQ(s.touchButtonsShown, c.touchButtons) << at;
    }
}

TEST(PlayerSettings, StepsStopAtTheEndsAndRenderScalesCycle) {
    EXPECT_EQ(P::stepVolume(100, 1), 100);
    EXPECT_EQ(P::stepVolume(100, -1), 90);
    EXPECT_EQ(P::stepVolume(0, -1), 0);
    EXPECT_EQ(P::stepTilt(200, 1), 200);
    EXPECT_EQ(P::stepTilt(50, -1), 50);
    EXPECT_EQ(P::stepTilt(100, 1), 110);
    EXPECT_EQ(P::stepRenderScale(P::kAutomatic, 1), 50);
    EXPECT_EQ(P::stepRenderScale(100, 1), P::kAutomatic);
    EXPECT_EQ(P::stepRenderScale(P::kAutomatic, -1), 100);
    EXPECT_EQ(P::stepRenderScale(63, 1), 50) << "a stray value counts as automatic";
}

TEST(PlayerSettings, TheSettingsKeysAreTheGamesOwn) {
    for (auto key : {P::VolumeKey, P::GraphicsKey, P::RenderScaleKey, P::TiltKey, P::FullscreenKey, P::TouchButtonsKey,
                     SavedRecord::MusicOff})
        EXPECT_TRUE(SavedRecord::isFixedKey(key)) << key;
    EXPECT_FALSE(SavedRecord::isFixedKey("BK_Sport_Engine"));
}

} // namespace
} // namespace skid
