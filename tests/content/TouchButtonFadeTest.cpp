// The riding screen on a desktop: the touch buttons wait for the first finger while key hints
// stand in, then fade when no finger uses them; a phone's look, or the player's own switch on
// the settings page, shows them from the start.
#include <gtest/gtest.h>

#include "frontend/PlayerSettings.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiText.h"
#include "tests/content/SceneRig.h"
#include "vehicle/BikeControl.h"
#include "vehicle/TouchButtonFade.h"

namespace skid {
namespace {

struct Screen {
    explicit Screen(TouchButtonsShow show = TouchButtonsShow::OnceTouched, bool playerSwitch = false) {
        rig.effects.touchButtons.show = show;
        if (playerSwitch) rig.engine.system<PrefsStore>()->writeInt(PlayerSettings::TouchButtonsKey, 1);
        EXPECT_TRUE(rig.load("Test_Ride"));
        fade = rig.engine.findFirst<TouchButtonFade>();
        EXPECT_NE(fade, nullptr);
        look = rig.effects.touchButtons;
    }
    float alphaOf(const char* name) const { return rig.engine.find(name, true)->getComponent<UiGroup>()->alpha; }
    GameObject& hints() const { return *rig.engine.find("KeyHints", true); }

    test::SceneRig rig;
    TouchButtonFade* fade = nullptr;
    TouchButtonsLook look;
};

TEST(TouchButtonFade, KeyHintsUntilAFingerThenButtonsThatFadeWhenUnused) {
    Screen s;
    s.rig.seconds(0.5f);
    EXPECT_EQ(s.alphaOf("Throttle"), 0.0f);
    EXPECT_EQ(s.alphaOf("SteerLeft"), 0.0f);
    EXPECT_TRUE(s.hints().activeInHierarchy());
    EXPECT_EQ(s.hints().getComponent<UiGroup>()->alpha, 1.0f);

    // Riding on the keyboard shows no buttons.
    s.rig.keys->setAxis("Vertical", 1.0f);
    s.rig.seconds(1.0f);
    s.rig.keys->setAxis("Vertical", 0.0f);
    EXPECT_EQ(s.fade->buttonsAlpha(), 0.0f);

    // The first finger lands on the hidden throttle: it rides, and the buttons come.
    BikeControl& bike = *s.rig.engine.find("Bike")->getComponent<BikeControl>();
    Vec2 at;
    ASSERT_TRUE(s.rig.ui->screenCentre(*s.rig.engine.find("Throttle", true)->getComponent<UiRect>(), at));
    s.rig.keys->setTouches({Touch{3, at, true, false}});
    s.rig.seconds(1.0f / 60.0f);
    s.rig.keys->setTouches({Touch{3, at, false, false}});
    s.rig.seconds(s.look.fadeSeconds + 0.1f);
    EXPECT_GT(bike.accel, 0.0f) << "the hidden button took the finger";
    EXPECT_EQ(s.alphaOf("Throttle"), 1.0f);
    EXPECT_EQ(s.alphaOf("BoostButton"), 1.0f);
    EXPECT_FALSE(s.hints().activeInHierarchy()) << "the buttons take over from the hints";

    // Held, they stay; let go, they fade after a while to the idle look, never away.
    s.rig.seconds(s.look.idleSeconds + 1.0f);
    EXPECT_EQ(s.fade->buttonsAlpha(), 1.0f);
    s.rig.keys->setTouches({Touch{3, at, false, true}});
    s.rig.seconds(1.0f / 60.0f);
    s.rig.keys->setTouches({});
    s.rig.seconds(s.look.idleSeconds + s.look.fadeSeconds + 0.2f);
    EXPECT_FLOAT_EQ(s.alphaOf("Throttle"), s.look.idleAlpha);
    EXPECT_TRUE(s.fade->buttonsShown());
}

TEST(TouchButtonFade, TheHintsGoByThemselvesAndOnlyAMouseOnAButtonShowsTheButtons) {
    Screen s;
    // A click on the road is no touch of the screen's buttons.
    s.rig.keys->setTouches({Touch{-1, Vec2(640, 300), true, false}});
    s.rig.seconds(1.0f / 60.0f);
    s.rig.keys->setTouches({Touch{-1, Vec2(640, 300), false, true}});
    s.rig.seconds(1.0f / 60.0f);
    s.rig.keys->setTouches({});
    s.rig.seconds(s.look.hintSeconds + s.look.hintFadeSeconds + 0.2f);
    EXPECT_FALSE(s.hints().activeInHierarchy()) << "the hints are gone after their time";
    EXPECT_FALSE(s.fade->buttonsShown());

    Vec2 at;
    ASSERT_TRUE(s.rig.ui->screenCentre(*s.rig.engine.find("Handbrake", true)->getComponent<UiRect>(), at));
    s.rig.keys->setTouches({Touch{-1, at, true, false}});
    s.rig.seconds(1.0f / 60.0f);
    EXPECT_TRUE(s.fade->buttonsShown()) << "the mouse pressed a button";
}

TEST(TouchButtonFade, APhoneOrThePlayersSwitchShowsTheButtonsFromTheStartWithoutHints) {
    const struct {
        TouchButtonsShow look;
        bool playerSwitch;
    } cases[] = {{TouchButtonsShow::Always, false}, {TouchButtonsShow::OnceTouched, true}, {TouchButtonsShow::Always, true}};
    for (const auto& c : cases) {
        Screen s(c.look, c.playerSwitch);
        s.rig.seconds(0.1f);
        EXPECT_EQ(s.alphaOf("Brake"), 1.0f) << c.playerSwitch;
        EXPECT_FALSE(s.hints().activeInHierarchy()) << c.playerSwitch;
    }
}

} // namespace
} // namespace skid
