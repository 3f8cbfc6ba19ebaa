#pragma once
// The fixture bike with its effects kit, standing still, plus ground patches tagged for the
// surface table. Effect operations are called directly with the fields set by each case.
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/BikeFixture.h"
#include "vehicle/BikeEffectsKit.h"
#include "vehicle/BikeSoundDesigns.h"

namespace skid::test {

// The bike's own clips and the skid and rolling loops of the tests' three surfaces, made once
// for the whole test run (low rate: these tests never listen).
inline const SoundBank& quietBank() {
    static const SoundBank bank = [] {
        SoundBank b(8000);
        BikeSoundDesigns::addTo(b);
        NoiseLoopDesign noise;
        noise.bands = {{NoiseBand::Kind::BandPass, 1000.0f, 0.7f, 1.0f}};
        for (const std::string s : {"street", "dirt", "grass"}) {
            b.add(b.synth().noiseLoop("skid_" + s, noise), true);
            b.add(b.synth().noiseLoop("roll_" + s, noise), true);
        }
        return b;
    }();
    return bank;
}

// The road surfaces the tests ride on, as the game's surface table would hand them over:
// street and grass hard, dirt loose.
inline std::vector<HitGround> testSurfaces() {
    const auto entry = [](const std::string& tag, bool loose, Vec4 dust) {
        return HitGround{tag, loose, quietBank().clip("skid_" + tag), quietBank().clip("roll_" + tag), dust};
    };
    return {entry("street", false, {0.3f, 0.3f, 0.3f, 0.6f}), entry("dirt", true, {0.45f, 0.35f, 0.25f, 0.8f}),
            entry("grass", false, {0.35f, 0.45f, 0.25f, 0.6f})};
}

inline BikeEffectsKit::Options testKit() {
    BikeEffectsKit::Options o;
    o.surfaces = testSurfaces();
    return o;
}

struct EffectsRig {
    BikeFixture f;

    explicit EffectsRig(Vec3 start = Vec3(0.0f, 0.0f, -4800.0f)) : f(start, 0.0f, sportBike(), 0.1f) {
        BikeEffectsKit::equip(f.parts, quietBank(), testKit());
        f.engine.flushLifecycle();
    }
    BikeControl& bike() { return f.bike(); }

    // A static box far from the bike whose collider stands in for the ground a wheel hit.
    Collider& patch(const std::string& tag) {
        GameObject& o = f.engine.createObject("Patch_" + tag);
        o.setTag(tag);
        o.transform().setPosition(Vec3(500.0f, -5.0f, 500.0f));
        Collider& c = o.addComponent<BoxCollider>(Vec3(1.0f));
        f.engine.flushLifecycle();
        return c;
    }
};

} // namespace skid::test
