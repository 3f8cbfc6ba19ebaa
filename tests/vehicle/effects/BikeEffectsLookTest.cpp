// What the effects kit shows on top of the bike's rules: the lamp glass and halo follow the
// brake lights, which throw a short cone on the road behind; the flame follows the boost's
// exhaust; a crash throws sparks and debris once, and sparks trail while the bike slides.
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/vehicle/effects/EffectsRig.h"
#include "vehicle/BoostFlame.h"
#include "vehicle/CrashDebris.h"
#include "vehicle/LampGlow.h"

namespace skid {
namespace {

// The fixture bike with a lamp glass as the bike's look would give it, then the kit.
struct LampRig {
    test::BikeFixture f{Vec3(0.0f, 0.0f, -4800.0f), 0.0f, test::sportBike(), 0.1f};
    // The lamp's renderer holds this same material, so a case sees the glow by reading it here.
    // That works because the glow is written into the shared material and not into a copy.
    std::shared_ptr<Material> glass = std::make_shared<Material>();

    LampRig() {
        GameObject& lamp = f.engine.createObject("TailLight", &f.parts.root->transform());
        lamp.transform().setLocalPosition(Vec3(0.0f, -0.06f, -0.64f));
        lamp.addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::box({0.16f, 0.06f, 0.04f})), glass);
        BikeEffectsKit::equip(f.parts, test::quietBank(), test::testKit());
        f.engine.flushLifecycle();
    }
    BikeControl& bike() { return f.bike(); }
    // Looked up by name on each call and dereferenced unchecked, so it may be used only once the
    // kit has made the halo.
    MeshRenderer& halo() { return *f.engine.find("BrakeLampHalo")->getComponent<MeshRenderer>(); }
};

TEST(BikeEffectsLook, TheLampGlowsAsTheBrakeLightComesOnAndItsLightFallsBehindOnTheRoad) {
    LampRig rig;
    const BrakeLampLook look;
    BikeControl& b = rig.bike();
    ASSERT_EQ(b.bikeLights.brakeLights.size(), 2u);
    for (const Light* l : b.bikeLights.brakeLights) {
        EXPECT_EQ(l->type, LightType::Spot);
        EXPECT_LE(l->range, 2.0f) << "a short light, not a floodlight";
        // The aim is taken into the bike's own space, where negative z is backwards and negative y
        // is down, so the bike's heading does not matter. The two limits together demand a slant:
        // straight back (0, 0, -1) fails the y check and straight down (0, -1, 0) fails the z
        // check.
        const Vec3 aim = b.transform().inverseTransformDirection(l->transform().forward());
        EXPECT_LT(aim.z, -0.3f) << "backwards";
        EXPECT_LT(aim.y, -0.5f) << "down at the road, not up at the rider";
    }
    b.setEnabled(false);  // the rules' brake lights stand at the test's intensity
    // Only the first of the two lights is driven; glass and halo are expected to follow it.
    Light& light = *b.bikeLights.brakeLights.front();
    struct Case {
        float intensity;
        float litShare;
    };
    // The glass colour and the halo's alpha go by the share of fullIntensity, while the emissive
    // colour goes by the raw intensity. At half intensity the glass is midway between glassDark
    // and glassLit and the halo has half of haloColor.a; at 0 the halo is switched off, not just
    // transparent.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{look.fullIntensity * 0.5f, 0.5f}, Case{look.fullIntensity, 1.0f}}) {
        light.intensity = c.intensity;
        rig.f.engine.frame(test::kStep);
        const Vec4 expected = glm::mix(look.glassDark, look.glassLit, c.litShare);
        EXPECT_LT(glm::length(rig.glass->color - expected), 1e-4f) << c.intensity;
        EXPECT_LT(glm::length(rig.glass->emissive - look.glassGlow * c.intensity), 1e-4f) << c.intensity;
        EXPECT_EQ(rig.halo().enabled(), c.litShare > 0.0f) << c.intensity;
        if (c.litShare > 0.0f) {
            EXPECT_NEAR(rig.halo().material->color.a, look.haloColor.a * c.litShare, 1e-4f);
        }
    }
}

TEST(BikeEffectsLook, TheFlameBurnsAsHardAsTheBoostsExhaust) {
    test::EffectsRig rig;
    rig.bike().setEnabled(false);  // the exhaust's rate stands at the test's
    ParticleSystem& exhaust = *rig.bike().bikeParticles.shiftParticle1;
    BoostFlame& flame = *exhaust.gameObject().getComponent<BoostFlame>();
    // The BoostFlame component sits on the exhaust's object, but the cone it draws is a child of
    // the same name, whose y scale is the flame's length.
    const Transform& shape = *exhaust.transform().find("BoostFlame");
    MeshRenderer& cone = *shape.gameObject().getComponent<MeshRenderer>();
    exhaust.rate = 0.0f;
    rig.f.step();
    EXPECT_FALSE(cone.enabled()) << "no boost, no flame";
    for (const float share : {0.5f, 1.0f}) {
        // The flame takes its strength from the exhaust's rate as a share of kBoostExhaustRate, so
        // half the rate must give a strength of 0.5 and half the length.
        exhaust.rate = BikeEffects::kBoostExhaustRate * share;
        // Both start beyond any real length, so the first sample replaces them.
        float shortest = 1e9f, longest = 0.0f;
        for (int i = 0; i < 50; ++i) {
            rig.f.step();
            shortest = std::min(shortest, shape.localScale().y);
            longest = std::max(longest, shape.localScale().y);
        }
        EXPECT_TRUE(cone.enabled());
        EXPECT_FLOAT_EQ(flame.strength(), share);
        const float length = flame.look.flameLength * share;
        EXPECT_GE(shortest, length * (1.0f - flame.look.flicker) - 1e-4f) << share;
        EXPECT_LE(longest, length * (1.0f + flame.look.flicker) + 1e-4f) << share;
        // The allowed band is 2 * length * flicker wide, and a tenth of it must be seen. For a
        // length of 1 and a flicker of 0.1, lengths stay within 0.9 to 1.1 and must spread by more
        // than 0.02.
        EXPECT_GT(longest - shortest, 0.2f * length * flame.look.flicker) << "it flickers";
    }
}

TEST(BikeEffectsLook, ACrashThrowsSparksAndDebrisOnceAndSparksTrailWhileItSlides) {
    test::EffectsRig rig;
    BikeControl& b = rig.bike();
    b.setEnabled(false);  // the test's speed and crash stand
    CrashDebris& crash = *b.gameObject().getComponent<CrashDebris>();
    ParticleSystem& sparks = *crash.sparks();
    ParticleSystem& debris = *crash.debris();
    b.speed = 120.0f;
    rig.f.run(0.5f);
    EXPECT_EQ(sparks.particleCount(), 0) << "riding throws nothing";
    b.crash = true;
    rig.f.step();
    // At least the burst for the sparks, as the trail may add some in the same step; debris comes
    // only in bursts, so its count is exact.
    EXPECT_GE(sparks.particleCount(), crash.look.sparkBurst);
    EXPECT_EQ(debris.particleCount(), crash.look.debrisBurst);
    EXPECT_TRUE(sparks.emitting) << "sliding fast: sparks trail";
    EXPECT_GT(sparks.transform().up().y, 0.99f) << "they spray upwards whichever way the bike lies";
    // Just under slideSpeed the trail ends, and two seconds let the particles in the air die out.
    // The crash flag is still set, so an empty debris count shows that the burst answers the start
    // of a crash and not the state.
    b.speed = crash.look.slideSpeed - 1.0f;
    rig.f.run(2.0f);
    EXPECT_FALSE(sparks.emitting);
    EXPECT_EQ(sparks.particleCount(), 0);
    EXPECT_EQ(debris.particleCount(), 0) << "no second burst while still down";
    b.crash = false;
    // The step with the flag down is needed: cleared and set again between two steps, the crash
    // would look like the same one going on. The exact count below also relies on the old debris
    // being gone.
    rig.f.step();
    b.crash = true;
    rig.f.step();
    EXPECT_EQ(debris.particleCount(), crash.look.debrisBurst) << "the next crash throws again";
}

} // namespace
} // namespace skid
