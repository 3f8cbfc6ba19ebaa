// Brake lights, boost, wheel dust and surface sounds, and the engine blend of the bike.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelHit.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "tests/vehicle/effects/EffectsRig.h"

namespace skid {
namespace {

using test::EffectsRig;
using test::quietBank;

TEST(BikeEffects, KitEquipsEverySlot) {
    EffectsRig rig;
    BikeControl& b = rig.bike();
    // A missing source ends the test here, before the checks below dereference these slots.
    for (AudioSource* s : {b.bikeSounds.IdleEngine, b.bikeSounds.LowEngine, b.bikeSounds.HighEngine,
                           b.bikeSounds.lowCrash, b.bikeSounds.nitro, b.bikeSounds.switchGear})
        ASSERT_NE(s, nullptr);
    EXPECT_TRUE(b.bikeSounds.IdleEngine->loop() && b.bikeSounds.IdleEngine->isPlaying());
    EXPECT_FALSE(b.bikeSounds.lowCrash->loop());
    EXPECT_EQ(b.bikeLights.brakeLights.size(), 2u);
    ASSERT_NE(b.bikeParticles.shiftParticle1, nullptr);
    ASSERT_NE(b.bikeParticles.shiftParticle2, nullptr);
    EXPECT_TRUE(static_cast<bool>(b.bikeParticles.brakeParticlePrefab));
    // Every surface of the game's table, with its clips.
    struct Row {
        std::string tag;
        bool loose;
    };
    for (const Row& r : std::vector<Row>{{"street", false}, {"dirt", true}, {"grass", false}}) {
        // Entries are counted, so a surface that is missing or listed twice fails, while the order
        // of the table does not matter. Clips are compared by pointer with those of the shared
        // quiet bank, named by "skid_" or "roll_" plus the tag.
        int found = 0;
        for (const HitGround& h : b.bikeSetting.hitGround) {
            if (h.tag != r.tag) continue;
            ++found;
            EXPECT_EQ(h.grounded, r.loose) << r.tag;
            EXPECT_EQ(h.brakeSound, quietBank().clip("skid_" + r.tag)) << r.tag;
            EXPECT_EQ(h.groundSound, quietBank().clip("roll_" + r.tag)) << r.tag;
        }
        EXPECT_EQ(found, 1) << r.tag;
    }
}

// The race switches a bike off and on before its start, and so does every reset after a
// fall: the engine must be heard again each time.
TEST(BikeEffects, EngineLoopsRunAgainWhenTheBikeIsSwitchedBackOn) {
    EffectsRig rig;
    BikeSounds& s = rig.bike().bikeSounds;
    GameObject& bike = *rig.f.parts.root;
    // The second round shows that the loops come back after a repeated switch too, not just after
    // the first one.
    for (int round = 0; round < 2; ++round) {
        bike.setActive(false);
        rig.f.step();
        EXPECT_FALSE(s.IdleEngine->isPlaying());
        bike.setActive(true);
        rig.f.step();
        for (AudioSource* loop : {s.IdleEngine, s.LowEngine, s.HighEngine}) EXPECT_TRUE(loop->isPlaying()) << round;
        EXPECT_FALSE(s.nitro->isPlaying()) << "only the engine runs all the time";
    }
}

// A bike's own entry for a surface keeps its looseness and dust colour and takes the game's
// clips; surfaces it does not list are added as the game lists them.
TEST(BikeEffects, BikesOwnSurfaceEntriesKeepTheirLooks) {
    // The fixture is built without EffectsRig, which arrives already equipped: the bike's own
    // entry has to be in the table before the kit runs.
    test::BikeFixture f(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, test::sportBike(), 0.1f);
    // Loose is the opposite of what the game's table says for street, so the check shows whose
    // value won. The two null clips are the gaps the kit has to fill.
    f.bike().bikeSetting.hitGround = {HitGround{"street", true, nullptr, nullptr, Vec4(0.9f, 0.1f, 0.1f, 1.0f)}};
    BikeEffectsKit::equip(f.parts, quietBank(), test::testKit());
    const auto& table = f.bike().bikeSetting.hitGround;
    ASSERT_EQ(table.size(), 3u);
    EXPECT_TRUE(table[0].grounded);
    EXPECT_EQ(table[0].brakeColor, Vec4(0.9f, 0.1f, 0.1f, 1.0f));
    EXPECT_EQ(table[0].brakeSound, quietBank().clip("skid_street"));
    EXPECT_EQ(table[0].groundSound, quietBank().clip("roll_street"));
    // The bike's own entry keeps its place at the front, and the surfaces it lacks follow in the
    // game's order.
    EXPECT_EQ(table[1].tag, "dirt");
    EXPECT_EQ(table[2].tag, "grass");
}

// One call moves the intensity a tenth of the way to its target, which is 8 when lit and 0 when
// not: 0 becomes 0.8, 4 becomes 4.4 and 8 becomes 7.2. The rows put the target at 8 for negative
// input or a speed below 1, with 0.99 and 1.0 on either side of that limit.
TEST(BikeEffects, BrakeLightTargets) {
    struct Case {
        std::string name;
        float accel, speed, start, expected;
    };
    const std::vector<Case> cases = {
        {"braking", -1.0f, 30.0f, 0.0f, 0.8f},
        {"reverse input at low speed", -0.5f, 0.5f, 4.0f, 4.4f},
        {"standstill without input", 0.0f, 0.0f, 0.0f, 0.8f},
        {"just below 1 rolls as standstill", 0.3f, 0.99f, 0.0f, 0.8f},
        {"riding on throttle", 1.0f, 30.0f, 8.0f, 7.2f},
        {"coasting at speed 1", 0.0f, 1.0f, 8.0f, 7.2f},
    };
    EffectsRig rig;
    BikeControl& b = rig.bike();
    for (const Case& c : cases) {
        b.accel = c.accel;
        b.speed = c.speed;
        // The fade starts from the present value, so each row sets its own; otherwise the result
        // would depend on the row before.
        for (Light* l : b.bikeLights.brakeLights) l->intensity = c.start;
        b.effects.brakeLights(b);
        for (Light* l : b.bikeLights.brakeLights) EXPECT_NEAR(l->intensity, c.expected, 1e-5f) << c.name;
    }
}

// The lights see the rider's input before reversing swaps it into throttle.
TEST(BikeEffects, BrakeLightsStayOnWhileReversing) {
    EffectsRig rig;
    rig.f.throttle(-1.0f);
    rig.f.run(3.0f);
    ASSERT_LT(glm::dot(rig.f.body().velocity(), rig.f.parts.root->transform().forward()), -0.5f) << "not reversing";
    // Below a speed of 1 the lights are lit whatever the input, so the bike must be faster than
    // that for the check to prove anything about reversing.
    ASSERT_GT(rig.bike().speed, 1.0f);
    // The fade closes in on 8 and on 0 by shares, so both checks leave a small margin.
    for (Light* l : rig.bike().bikeLights.brakeLights) EXPECT_GT(l->intensity, 7.9f);
    rig.f.throttle(1.0f);
    rig.f.run(4.0f);
    for (Light* l : rig.bike().bikeLights.brakeLights) EXPECT_LT(l->intensity, 0.1f);
}

// The boost's sound rises by a share of the remaining gap but falls by a fixed amount per call. A
// fall by shares would only creep towards zero, and the source, which stops at zero, would go on
// playing.
TEST(BikeEffects, NitroFadesAndStopsAtExactlyZero) {
    EffectsRig rig;
    BikeControl& b = rig.bike();
    AudioSource& nitro = *b.bikeSounds.nitro;
    b.effects.boostOn(b);
    EXPECT_TRUE(nitro.isPlaying());
    EXPECT_NEAR(nitro.volume(), 0.2f, 1e-6f);  // lerp(0, 1, 10 * 0.02)

    nitro.setVolume(0.1f);
    // 2 * dt = 0.04 per call: 0.06, 0.02, then exactly 0 and silence.
    const std::vector<std::pair<float, bool>> expected = {{0.06f, true}, {0.02f, true}, {0.0f, false}};
    for (const auto& [volume, playing] : expected) {
        b.effects.boostOff(b);
        EXPECT_NEAR(nitro.volume(), volume, 1e-6f);
        EXPECT_EQ(nitro.isPlaying(), playing) << "at volume " << volume;
    }
    // Compared exactly, unlike the steps above: the last step of 0.04 from 0.02 has to be cut off
    // at 0 and not run on to -0.02.
    EXPECT_EQ(nitro.volume(), 0.0f);
}

// Each call closes a fifth of the gap to the target rate, which is 50 while the boost burns and 0
// otherwise. So 0 becomes 10, 45 becomes 46 and 50 falls to 40. A reservoir of 1 aims as high as
// one of 80; only an empty one turns the boost into a fade.
TEST(BikeEffects, ExhaustRateFollowsTheReservoir) {
    struct Case {
        std::string name;
        bool on;
        float powerShift, startRate, expected;
    };
    const std::vector<Case> cases = {
        {"boosting from rest", true, 80.0f, 0.0f, 10.0f},
        {"boosting near full rate", true, 1.0f, 45.0f, 46.0f},
        {"reservoir empty", true, 0.0f, 50.0f, 40.0f},
        {"boost off", false, 80.0f, 50.0f, 40.0f},
    };
    EffectsRig rig;
    BikeControl& b = rig.bike();
    for (const Case& c : cases) {
        b.powerShift = c.powerShift;
        // Both exhausts start from the row's rate and must end at the same value.
        for (ParticleSystem* ps : {b.bikeParticles.shiftParticle1, b.bikeParticles.shiftParticle2}) ps->rate = c.startRate;
        c.on ? b.effects.boostOn(b) : b.effects.boostOff(b);
        for (ParticleSystem* ps : {b.bikeParticles.shiftParticle1, b.bikeParticles.shiftParticle2})
            EXPECT_NEAR(ps->rate, c.expected, 1e-4f) << c.name;
    }
}

// Serves both as the state put into the wheel's particles and source before the call and as the
// state expected after it.
struct WheelState {
    bool emitting;
    float volume;
    bool playing;
};

// Wheel effects: emission, volume, playing flag and clip after one call from a known state.
TEST(BikeEffects, WheelEffectCases) {
    struct Case {
        std::string name;
        std::string surface;  // tag of the ground collider
        int wheel;
        bool brake;
        // Slip is signed by side; the rows use 0.7 and -0.7 to show that only its size counts.
        float slip, speed, accel;
        WheelState start;
        WheelState expected;
        std::string clip;  // expected clip name; "" = the one it had (roll_grass)
    };
    const int F = BikeControl::kFront, R = BikeControl::kRear;
    // The silent source still has a volume of 0.3, so a fade shows even when nothing is playing.
    const WheelState silent{false, 0.3f, false}, loud{true, 0.5f, true};
    // Volumes follow three patterns. A quiet wheel loses a fifth per call: 0.5 becomes 0.4 and 0.3
    // becomes 0.24. A skidding or braking wheel takes speed / 60, at most 1: 30 gives 0.5, 45
    // gives 0.75 and 90 is cut from 1.5 to 1. Dust on dirt at speed 20 gives 0.5, more than 20 /
    // 60 would. A slip of 0.6 does not count as skidding; 0.7 does.
    const std::vector<Case> cases = {
        {"loose surface rolling: dust", "dirt", R, false, 0.0f, 20.0f, 1.0f, silent, {true, 0.5f, true}, "roll_dirt"},
        {"loose surface at 5: nothing yet", "dirt", R, false, 0.0f, 5.0f, 1.0f, loud, {false, 0.4f, true}, "roll_grass"},
        {"loose surface braking: skid", "dirt", R, true, 0.0f, 30.0f, 1.0f, silent, {true, 0.5f, true}, "skid_dirt"},
        {"street rolling: quiet", "street", R, false, 0.0f, 20.0f, 1.0f, loud, {false, 0.4f, true}, "roll_grass"},
        {"street, silent source takes the roll clip", "street", R, false, 0.0f, 20.0f, 1.0f, silent,
         {false, 0.24f, false}, "roll_street"},
        {"front skidding with throttle: unchanged", "street", F, false, 0.7f, 30.0f, 1.0f, silent, silent,
         "skid_street"},
        // The skid clip replaces the playing one, and a new clip stops a source.
        {"front skidding, other side, no throttle", "street", F, false, -0.7f, 30.0f, 0.0f, loud,
         {true, 0.5f, false}, "skid_street"},
        {"front handbrake without brake input: unchanged", "street", F, true, 0.0f, 30.0f, 1.0f, silent, silent,
         "skid_street"},
        {"front braking: volume speed/60", "street", F, true, 0.0f, 45.0f, -1.0f, silent, {true, 0.75f, true},
         "skid_street"},
        {"rear skidding with throttle: speed/60", "street", R, false, 0.7f, 30.0f, 1.0f, silent, {true, 0.5f, true},
         "skid_street"},
        {"rear volume capped at 1", "street", R, true, 0.0f, 90.0f, 1.0f, silent, {true, 1.0f, true}, "skid_street"},
        {"slip 0.6 is no skid", "street", R, false, 0.6f, 30.0f, 1.0f, loud, {false, 0.4f, false}, "skid_street"},
        {"handbrake at standstill: quiet", "street", R, true, 0.0f, 0.5f, 0.0f, loud, {false, 0.4f, true}, "roll_grass"},
        {"untagged surface skidding", "Untagged", R, false, 0.8f, 30.0f, 1.0f, silent, {true, 0.5f, true}, "roll_grass"},
        {"untagged surface rolling", "Untagged", R, false, 0.0f, 30.0f, 1.0f, loud, {false, 0.4f, true}, "roll_grass"},
    };
    EffectsRig rig;
    BikeControl& b = rig.bike();
    std::map<std::string, Collider*> patches;
    for (const char* tag : {"dirt", "street", "Untagged"}) patches[tag] = &rig.patch(tag);
    // A colour no surface uses, so any write to startColor by the call under test can be seen.
    const Vec4 markerColour(0.1f, 0.2f, 0.3f, 0.4f);
    for (const Case& c : cases) {
        WheelHit hit;
        hit.collider = patches.at(c.surface);
        hit.sidewaysSlip = c.slip;
        // At rest and without the brake this first call has only to make the holder. Later rows
        // for the same wheel find the holder already there, so what the checks read is reset below
        // before the second call.
        b.speed = 0.0f;
        b.brake = false;
        b.effects.wheelTouching(b, c.wheel, hit);  // makes the wheel's particle object
        rig.f.engine.flushLifecycle();
        GameObject* holder = b.Particle[static_cast<size_t>(c.wheel)];
        ASSERT_NE(holder, nullptr);
        ParticleSystem& ps = *holder->getComponentInChildren<ParticleSystem>();
        AudioSource& src = *holder->getComponent<AudioSource>();
        // The clip goes in before play() or stop(), because a new clip stops the source and would
        // undo a playing start state.
        src.setClip(quietBank().clip("roll_grass"));
        src.setVolume(c.start.volume);
        c.start.playing ? src.play() : src.stop();
        ps.emitting = c.start.emitting;
        ps.startColor = markerColour;

        b.speed = c.speed;
        b.accel = c.accel;
        b.brake = c.brake;
        b.effects.wheelTouching(b, c.wheel, hit);
        // Emission, volume and playing are checked separately, since a call may swap the clip and
        // leave the other three as they were, as the front wheel with throttle does.
        EXPECT_EQ(ps.emitting, c.expected.emitting) << c.name;
        EXPECT_NEAR(src.volume(), c.expected.volume, 1e-5f) << c.name;
        EXPECT_EQ(src.isPlaying(), c.expected.playing) << c.name;
        EXPECT_EQ(src.clip(), quietBank().clip(c.clip)) << c.name << " has " << (src.clip() ? src.clip()->name() : "none");
        // An untagged surface has no entry in the table to take a dust colour from, so the marker
        // must survive; a listed surface must overwrite it.
        if (c.surface == "Untagged") EXPECT_EQ(ps.startColor, markerColour) << c.name;
        else EXPECT_NE(ps.startColor, markerColour) << c.name;
    }
}

TEST(BikeEffects, WheelParticleObjectIsMadeOncePerWheel) {
    EffectsRig rig;
    BikeControl& b = rig.bike();
    WheelHit hit;
    hit.collider = &rig.patch("street");
    b.effects.wheelTouching(b, BikeControl::kRear, hit);
    // The second call comes before the engine has flushed its new objects, so it has to recognise
    // the holder by the bike's Particle slot to avoid making another.
    b.effects.wheelTouching(b, BikeControl::kRear, hit);
    rig.f.engine.flushLifecycle();
    GameObject* holder = b.Particle[BikeControl::kRear];
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(rig.f.engine.findAllNamed("WheelParticle").size(), 1u);
    EXPECT_EQ(holder->name(), "WheelParticle");
    EXPECT_EQ(holder->transform().parent(), &b.transform());
    EXPECT_NEAR(glm::length(holder->transform().position() - b.wheels[BikeControl::kRear].wheel->position()), 0.0f, 2e-3f);  // float steps at 4.8 km
    EXPECT_NE(holder->getComponent<AudioSource>(), nullptr);

    // Leaving the ground stops the dust but not the sound.
    ParticleSystem& ps = *holder->getComponentInChildren<ParticleSystem>();
    AudioSource& src = *holder->getComponent<AudioSource>();
    // Particles and source are set by hand to a known running state, so that whatever changes
    // afterwards comes from wheelNotTouching.
    ps.emitting = true;
    src.setVolume(0.7f);
    src.play();
    b.effects.wheelNotTouching(b, BikeControl::kRear);
    EXPECT_FALSE(ps.emitting);
    EXPECT_TRUE(src.isPlaying());
    // The volume is not faded either: the call leaves the source wholly alone.
    EXPECT_FLOAT_EQ(src.volume(), 0.7f);
    b.effects.wheelNotTouching(b, BikeControl::kFront);  // nothing made there: nothing happens
    EXPECT_EQ(b.Particle[BikeControl::kFront], nullptr);
}

// The rider's own bike is heard at the listener, other riders' from where they are: their
// tyres too, with the engine's distances.
TEST(BikeEffects, TyresAreHeardAsTheEngineIs) {
    for (const bool spatial : {false, true}) {
        SCOPED_TRACE(spatial ? "another rider's bike" : "the rider's own bike");
        // Whether sound is spatial is chosen when the kit is equipped, so each round builds a new
        // bike.
        test::BikeFixture f(Vec3(0.0f, 0.0f, -4800.0f), 0.0f, test::sportBike(), 0.1f);
        BikeEffectsKit::Options kit = test::testKit();
        kit.spatialSound = spatial;
        BikeEffectsKit::equip(f.parts, quietBank(), kit);
        f.engine.flushLifecycle();
        f.step(3);  // the wheels touch the street and make their particle objects
        const AudioSource& engine = *f.bike().bikeSounds.IdleEngine;
        EXPECT_EQ(engine.spatial(), spatial);
        EXPECT_GT(engine.minDistance(), 1.0f) << "a bike is louder than a 1 m reference";
        for (int wheel : {BikeControl::kFront, BikeControl::kRear}) {
            GameObject* holder = f.bike().Particle[static_cast<size_t>(wheel)];
            ASSERT_NE(holder, nullptr);
            const AudioSource& tyre = *holder->getComponent<AudioSource>();
            EXPECT_EQ(tyre.spatial(), spatial) << wheel;
            // Exact equality is meant: the tyres must have the engine's own distances, not similar
            // ones, or the two would fade differently as the bike moves away.
            EXPECT_EQ(tyre.minDistance(), engine.minDistance()) << wheel;
            EXPECT_EQ(tyre.maxDistance(), engine.maxDistance()) << wheel;
        }
    }
}

TEST(BikeEffects, WithoutTemplateNoWheelObjectsAndTheBikeStillRides) {
    EffectsRig rig;
    // Cleared after the kit has filled it but before the first step, so no wheel has made its
    // object yet. Ground contact must then cope with the null template, leaving both Particle
    // slots empty while the bike still drives.
    rig.bike().bikeParticles.brakeParticlePrefab = nullptr;
    rig.f.throttle(1.0f);
    rig.f.run(2.0f);
    EXPECT_EQ(rig.bike().Particle[0], nullptr);
    EXPECT_EQ(rig.bike().Particle[1], nullptr);
    EXPECT_TRUE(rig.f.engine.findAllNamed("WheelParticle").empty());
    EXPECT_GT(rig.f.speed(), 5.0f);
}

// Volumes of the three engine loops expected after a single call.
struct Volumes {
    float idle, low, high;
};

// Pitch is 1.2 + (rpm - idleRPM) / (shiftUpRPM - idleRPM), no lower than 1. With 700 and 4000,
// 2350 rpm gives 1.2 + 1650 / 3300 = 1.7, while 0 rpm would give 0.99 and is held at 1. In gear,
// the idle volume moves a tenth of the way to 1.8 - pitch: from 1 towards 0.1 gives 0.91, and at
// pitch 2.2 towards -0.4 gives 0.86.
TEST(BikeEffects, EngineBlend) {
    struct Case {
        std::string name;
        int gear;
        float rpm, accel, pitchDelay;
        Volumes expected;
        float pitch;  // expected Pitch
        bool pitchesSet;
    };
    // Low and high move a fifth of the way to 0 or 1, so from 0.5 they reach 0.4 and 0.6. High
    // rises under throttle, or off throttle when the pitch is above the last PitchDelay (1.7
    // against 1.5); against 1.9 the revs are falling and low rises instead.
    const std::vector<Case> cases = {
        {"reverse at high rpm stays idle", 0, 3000.0f, 1.0f, 0.5f, {1.0f, 0.5f, 0.45f}, 1.2f + 2300.0f / 3300.0f, false},
        {"in gear near rest (pitch 1)", 2, 0.0f, 1.0f, 0.5f, {1.0f, 0.5f, 0.45f}, 1.0f, false},
        {"in gear pulling", 2, 2350.0f, 1.0f, 1.9f, {0.91f, 0.4f, 0.6f}, 1.7f, true},
        {"in gear revs rising off throttle", 2, 2350.0f, 0.0f, 1.5f, {0.91f, 0.4f, 0.6f}, 1.7f, true},
        {"in gear revs falling off throttle", 2, 2350.0f, 0.0f, 1.9f, {0.91f, 0.6f, 0.4f}, 1.7f, true},
        {"up-shift rpm: idle target below zero", 3, 4000.0f, 1.0f, 1.0f, {0.86f, 0.4f, 0.6f}, 2.2f, true},
    };
    EffectsRig rig;
    BikeControl& b = rig.bike();
    // The table is worked out on the record's start values, not on a shipped bike's tuning.
    b.bikeSetting.idleRPM = 700.0f;
    b.bikeSetting.shiftUpRPM = 4000.0f;
    BikeSounds& s = b.bikeSounds;
    for (const Case& c : cases) {
        s.IdleEngine->setVolume(1.0f);
        s.LowEngine->setVolume(0.5f);
        s.HighEngine->setVolume(0.5f);
        // Neither loop would be given a pitch of 3 by any row, so finding it afterwards proves
        // that the call left the pitch alone.
        s.LowEngine->setPitch(3.0f);
        s.HighEngine->setPitch(3.0f);
        b.currentGear = c.gear;
        b.motorRPM = c.rpm;
        b.accel = c.accel;
        b.PitchDelay = c.pitchDelay;
        // A running shift timer would hold the off-load sound and hide the blend under test.
        b.shiftTime = 0.0f;
        b.effects.engineSound(b);
        EXPECT_NEAR(b.Pitch, c.pitch, 1e-5f) << c.name;
        EXPECT_NEAR(s.IdleEngine->volume(), c.expected.idle, 1e-5f) << c.name;
        EXPECT_NEAR(s.LowEngine->volume(), c.expected.low, 1e-5f) << c.name;
        EXPECT_NEAR(s.HighEngine->volume(), c.expected.high, 1e-5f) << c.name;
        const float shown = c.pitchesSet ? c.pitch : 3.0f;
        EXPECT_NEAR(s.LowEngine->pitch(), shown, 1e-5f) << c.name;
        EXPECT_NEAR(s.HighEngine->pitch(), shown, 1e-5f) << c.name;
        // PitchDelay takes over the new pitch only in the rows that also set the loops' pitches;
        // in the idle rows it keeps its old value.
        EXPECT_NEAR(b.PitchDelay, c.pitchesSet ? c.pitch : c.pitchDelay, 1e-5f) << c.name;
    }
}

// After a gear change the off-load sound holds while shiftTime runs down by 0.1 a step: the
// step of the change counts down first, so the engine pulls again in the step where the
// timer reaches 0 (the 10th after an up-shift, the 20th after a down-shift).
TEST(BikeEffects, LowEngineHoldAfterGearChange) {
    struct Case {
        std::string name;
        bool up;
        int stepsToPull;
    };
    const std::vector<Case> cases = {{"up-shift", true, 10}, {"down-shift", false, 20}};
    EffectsRig rig;
    BikeControl& b = rig.bike();
    AudioSource& low = *rig.bike().bikeSounds.LowEngine;
    for (const Case& c : cases) {
        // Second gear has a neighbour on both sides, so the same start serves the up-shift and the
        // down-shift.
        b.currentGear = 2;
        b.shiftDelay = 0.0f;
        b.NeutralGear = false;
        c.up ? b.ShiftUp() : b.ShiftDown();
        ASSERT_EQ(b.currentGear, c.up ? 3 : 1) << c.name;
        EXPECT_TRUE(b.bikeSounds.switchGear->isPlaying()) << c.name;
        b.motorRPM = 2350.0f;
        b.accel = 1.0f;  // pulling as soon as the hold ends
        int steps = 0;
        bool pulled = false;
        // The limit of 40 is twice the longest hold, so a hold that does not end fails the count
        // below instead of looping for ever.
        while (!pulled && steps < 40) {
            // Reset before each call, so the direction of that one call's change tells the state:
            // low falls when the engine pulls and rises while the hold lasts.
            low.setVolume(0.5f);
            b.effects.engineSound(b);
            ++steps;
            pulled = low.volume() < 0.5f;
            // Ties the sound to the timer in both directions, and exactly: shiftTime has to land
            // on 0 itself, not on a rounding remainder of the 0.1 steps.
            EXPECT_EQ(pulled, b.shiftTime == 0.0f) << c.name << " step " << steps;
        }
        EXPECT_EQ(steps, c.stepsToPull) << c.name;
    }
}

TEST(BikeEffects, CollisionPlaysTheCrashEveryTime) {
    EffectsRig rig(Vec3(test::kWallX, 0.0f, 14.0f));
    AudioSource& crash = *rig.bike().bikeSounds.lowCrash;
    EXPECT_FALSE(crash.isPlaying());
    rig.f.throttle(1.0f);  // into the wall six metres ahead
    // The condition is watched during the ride, not just at its end, when a short crash sound
    // might be over. A negative result means it did not come true within 4 s.
    EXPECT_GE(rig.f.runUntil([&] { return crash.isPlaying(); }, 4.0f), 0.0f) << "no crash sound";
}

} // namespace
} // namespace skid
