// The feel of speed on the chase camera: the boost's punch, the shake at speed, the wind
// streaks and the wind noise, on a bike whose drive step is held so each case sets its own
// speed and boost.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/BikeFixture.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeSoundDesigns.h"
#include "vehicle/SpeedFeel.h"
#include "vehicle/SpeedStreaks.h"
#include "vehicle/WindNoise.h"

namespace skid {
namespace {

// The camera and the three speed effects share one object that follows the bike, so a case sets
// bike values through ride() and reads the result from the camera's fieldOfViewKick and viewShake,
// the streaks and the wind source. The bike component is switched off in the constructor; left on,
// its own step could overwrite those values.
class SpeedFeelFixture : public ::testing::Test {
protected:
    SpeedFeelFixture() {
        GameObject& o = f.engine.createObject("RaceCamera");
        camera = &o.addComponent<Camera>();
        o.addComponent<BikeCamera>().target = &f.parts.root->transform();
        feel = &o.addComponent<SpeedFeel>();
        streaks = &o.addComponent<SpeedStreaks>();
        wind = &o.addComponent<WindNoise>();
        wind->clip = bank().clip("wind");
        f.bike().setEnabled(false);  // the test's speed and boost stand
        f.step();
    }
    // Built on first use and shared by the cases, so the sounds are designed once per run.
    static const SoundBank& bank() {
        static const SoundBank b = [] {
            SoundBank made(8000);
            BikeSoundDesigns::addTo(made);
            return made;
        }();
        return b;
    }
    // The values stay set after the call. Both reservoir levels are above zero, so the shifting
    // flag alone decides here whether the boost burns.
    void ride(float speed, bool boosting, float seconds) {
        BikeControl& b = f.bike();
        b.speed = speed;
        b.shifting = boosting;
        b.powerShift = boosting ? 60.0f : 100.0f;
        f.run(seconds);
    }
    // The rotation angle of the shake whatever its axis; an identity rotation gives 0.
    float shakeDegrees() const { return glm::degrees(glm::angle(camera->viewShake)); }

    test::BikeFixture f;
    Camera* camera = nullptr;
    SpeedFeel* feel = nullptr;
    SpeedStreaks* streaks = nullptr;
    WindNoise* wind = nullptr;
};

TEST_F(SpeedFeelFixture, ABoostPunchesTheViewWiderSettlesAndLetsGo) {
    const SpeedFeelLook& look = feel->look;
    ride(150.0f, false, 0.5f);
    EXPECT_FLOAT_EQ(camera->fieldOfViewKick, 0.0f);
    EXPECT_FALSE(streaks->showing());
    float peak = 0.0f;
    // The kick is sampled after each 0.02 s, because it settles back towards boostDegrees and a
    // single late reading would miss the peak.
    for (int i = 0; i < 10; ++i) {  // the first 0.2 s of the boost
        ride(150.0f, true, 0.02f);
        peak = std::max(peak, camera->fieldOfViewKick);
    }
    EXPECT_GT(peak, 0.6f * look.kickDegrees) << "a punch as the boost starts";
    EXPECT_LE(peak, look.kickDegrees + 1e-3f);
    EXPECT_TRUE(streaks->showing());
    ride(150.0f, true, 2.0f);
    EXPECT_NEAR(camera->fieldOfViewKick, look.boostDegrees, 0.3f) << "settled, a little wider while it lasts";
    ride(150.0f, false, 2.0f);
    EXPECT_NEAR(camera->fieldOfViewKick, 0.0f, 0.05f);
    EXPECT_FALSE(streaks->showing());
    // An empty reservoir burns nothing, whatever the input.
    f.bike().powerShift = 0.0f;
    // Set by hand, since ride() would refill the reservoir to 60.
    f.bike().shifting = true;
    f.run(0.5f);
    EXPECT_NEAR(camera->fieldOfViewKick, 0.0f, 0.05f);
}

TEST_F(SpeedFeelFixture, ShakeAndWindGrowWithSpeed) {
    struct Case {
        float speed;
        bool shakes;
        bool wind;
    };
    const SpeedFeelLook& look = feel->look;
    // Rows must rise in speed, as each volume is compared with the one before. The third speed is
    // halfway between windFrom and shakeFrom, where the wind is heard but the view is still.
    const std::vector<Case> cases = {
        {0.0f, false, false},
        {look.windFrom - 1.0f, false, false},
        {(look.windFrom + look.shakeFrom) * 0.5f, false, true},
        {look.shakeFull, true, true},
    };
    float lastVolume = -1.0f;
    for (const Case& c : cases) {
        float most = 0.0f;
        // The shake can swing through zero, so the largest of 30 readings over 0.6 s is judged,
        // not a single one.
        for (int i = 0; i < 30; ++i) {
            ride(c.speed, false, 0.02f);
            most = std::max(most, shakeDegrees());
        }
        if (c.shakes) {
            EXPECT_GT(most, 0.3f * look.shakeDegrees) << c.speed;
            EXPECT_LE(most, 1.5f * look.shakeDegrees) << "slight, not a quake, at " << c.speed;
        } else {
            EXPECT_LT(most, 1e-3f) << c.speed;
        }
        const float volume = wind->source()->volume();
        EXPECT_EQ(volume > 0.0f, c.wind) << c.speed;
        EXPECT_GE(volume, lastVolume) << "louder with speed";
        lastVolume = volume;
    }
    // The last row ran at shakeFull, so volume and pitch must have reached their upper ends by
    // that speed.
    EXPECT_NEAR(lastVolume, look.windVolume, 1e-4f);
    EXPECT_NEAR(wind->source()->pitch(), look.windPitchHigh, 1e-4f);

    f.bike().crash = true;  // the camera looks at the thrown rider: nothing shakes
    // Without the crash, this speed and boost would give both shake and kick.
    ride(look.shakeFull, true, 0.5f);
    EXPECT_LT(shakeDegrees(), 1e-3f);
    EXPECT_NEAR(camera->fieldOfViewKick, 0.0f, 0.05f);
}

} // namespace
} // namespace skid
