// The police lights' flash pattern, their siren and the switch between the two states,
// headless on a bare engine: one frame of 0.05 s is one flash step at 20 steps a second.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "vehicle/PoliceLights.h"

namespace skid {
namespace {

constexpr float kStepFrame = 1.0f / 20.0f;

ClipPtr quietClip(const std::string& name) {
    return AudioClip::fromSamples(name, 1, 8000, std::vector<float>(800, 0.0f)).value();
}

struct PoliceRig {
    Engine engine;
    PoliceLights* lights = nullptr;
    AudioSource* siren = nullptr;

    // withSource: a siren player on the bike; clips: how many siren sounds it may choose from.
    PoliceRig(bool withSource, int clips) {
        GameObject& bike = engine.createObject("PoliceBike");
        lights = &bike.addComponent<PoliceLights>();
        if (withSource) {
            siren = &bike.addComponent<AudioSource>();
            siren->setLoop(true);
            lights->policeAudioSource = siren;
        }
        for (int i = 0; i < clips; ++i) lights->policeAudioClips.push_back(quietClip("siren" + std::to_string(i)));
        for (const char* name : {"Red1", "Red2", "Blue1", "Blue2"}) {
            Light& l = engine.createObject(name, &bike.transform()).addComponent<Light>();
            (name[0] == 'R' ? lights->RedLights : lights->BlueLights).push_back(&l);
        }
        engine.flushLifecycle();
    }
    bool all(const std::vector<Light*>& list, bool on) const {
        for (const Light* l : list)
            if (l->enabled() != on) return false;
        return true;
    }
    // 'R' red on, 'B' blue on, '-' all dark; '?' for a mixture, which the pattern never shows.
    char shows() const {
        const bool red = all(lights->RedLights, true), blue = all(lights->BlueLights, true);
        const bool redOff = all(lights->RedLights, false), blueOff = all(lights->BlueLights, false);
        if (red && blueOff) return 'R';
        if (blue && redOff) return 'B';
        return redOff && blueOff ? '-' : '?';
    }
    std::string run(int frames, float dt = kStepFrame) {
        std::string seen;
        for (int i = 0; i < frames; ++i) {
            engine.frame(dt);
            seen += shows();
        }
        return seen;
    }
};

TEST(PoliceLights, FlashRedTwiceBlueTwiceThenPauseInTwelveSteps) {
    PoliceRig rig(true, 1);
    // Step 1 starts in the first frame; steps 9 to 12 leave the lights as step 8 left them.
    EXPECT_EQ(rig.run(24), "R-R-B-B-----R-R-B-B-----");
    EXPECT_EQ(rig.lights->lightNum, 12);

    // At 60 frames a second a step lasts three frames and the cycle 0.6 s.
    PoliceRig smooth(true, 1);
    const std::string cycle = smooth.run(36, 1.0f / 60.0f);
    EXPECT_EQ(cycle, "RRR---RRR---BBB---BBB---------------");
    EXPECT_EQ(smooth.lights->lightNum, 12);
}

TEST(PoliceLights, SirenAtCreationAndWithoutClipsOrSource) {
    struct Case {
        const char* name;
        bool source;
        int clips;
        bool playing;  // after creation
    };
    const std::vector<Case> cases = {
        {"a source and clips: the siren plays", true, 2, true},
        {"an empty clip list: no siren", true, 0, false},
        {"no source: nothing to play", false, 2, false},
        {"neither", false, 0, false},
    };
    for (const Case& c : cases) {
        PoliceRig rig(c.source, c.clips);
        if (rig.siren) {
            EXPECT_EQ(rig.siren->isPlaying(), c.playing) << c.name;
            if (c.clips > 0) {
                EXPECT_NE(rig.siren->clip(), nullptr) << c.name;
            } else {
                EXPECT_EQ(rig.siren->clip(), nullptr) << c.name;
            }
        }
        // The lights flash in every case, also through a switch off and on again.
        EXPECT_EQ(rig.run(5), "R-R-B") << c.name;
        rig.lights->activeLight = false;
        EXPECT_EQ(rig.run(3), "---") << c.name;
        if (rig.siren) {
            EXPECT_TRUE(rig.siren->mute()) << c.name;
        }
        rig.lights->activeLight = true;
        EXPECT_EQ(rig.run(4), "-B--") << c.name;
        if (rig.siren) {
            EXPECT_FALSE(rig.siren->mute()) << c.name;
            EXPECT_EQ(rig.siren->isPlaying(), c.clips > 0) << c.name;
        }
    }
}

TEST(PoliceLights, SwitchedOffMidCycleGoesDarkAtOnceAndResumesFromItsStep) {
    PoliceRig rig(true, 2);
    rig.run(10, kStepFrame / 2.0f);  // into step 5, half of it left
    ASSERT_EQ(rig.lights->lightNum, 5);
    ASSERT_EQ(rig.shows(), 'B');
    const float timer = rig.lights->timer;
    ASSERT_NEAR(timer, 0.5f, 1e-4f);

    rig.lights->activeLight = false;
    EXPECT_EQ(rig.run(6), "------") << "dark at once, and for as long as it is off";
    EXPECT_TRUE(rig.siren->mute());
    EXPECT_EQ(rig.lights->lightNum, 5) << "the flash stands still while off";
    EXPECT_FLOAT_EQ(rig.lights->timer, timer);

    rig.lights->activeLight = true;
    rig.engine.frame(kStepFrame / 4.0f);
    EXPECT_EQ(rig.lights->lightNum, 5);
    EXPECT_EQ(rig.shows(), 'B') << "back on within step 5: blue again";
    EXPECT_FALSE(rig.siren->mute());
    EXPECT_TRUE(rig.siren->isPlaying());
    EXPECT_EQ(rig.run(3, kStepFrame / 4.0f), "---");
    EXPECT_EQ(rig.lights->lightNum, 6) << "and on through the cycle";
}

TEST(PoliceLights, EachSwitchOffChoosesTheNextSirenOnce) {
    PoliceRig rig(true, 2);
    std::set<const AudioClip*> heard{rig.siren->clip().get()};
    for (int i = 0; i < 16; ++i) {
        rig.lights->activeLight = false;
        rig.run(1);
        const ClipPtr chosen = rig.siren->clip();
        rig.run(3);
        EXPECT_EQ(rig.siren->clip(), chosen) << "chosen once per switch-off, not every frame";
        rig.lights->activeLight = true;
        rig.run(1);
        EXPECT_TRUE(rig.siren->isPlaying());
        EXPECT_EQ(rig.siren->clip(), chosen) << "the chosen clip is the one that plays";
        heard.insert(chosen.get());
    }
    EXPECT_EQ(heard.size(), 2u) << "both clips come up over sixteen choices";
}

TEST(PoliceLights, ABrokenStepRateHoldsTheFlashInsteadOfRunningAway) {
    for (const float rate : {0.0f, -20.0f, NAN}) {
        PoliceRig rig(true, 1);
        rig.lights->time = rate;
        rig.run(10);
        EXPECT_EQ(rig.lights->lightNum, 1) << rate << ": only the first step, started by the empty timer";
        EXPECT_FLOAT_EQ(rig.lights->timer, 1.0f) << rate;
    }
}

} // namespace
} // namespace skid
