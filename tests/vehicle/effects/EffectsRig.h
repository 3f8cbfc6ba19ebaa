#pragma once
// The fixture bike with its effects kit, standing still, plus ground patches tagged for the
// surface table. Effect operations are called directly with the fields set by each case.
#include <string>

#include "platform/audio/SoundBank.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/BikeFixture.h"
#include "vehicle/BikeEffectsKit.h"

namespace skid::test {

// Synthesised once for the whole test run (low rate: these tests never listen).
inline const SoundBank& quietBank() {
    static const SoundBank bank(8000);
    return bank;
}

struct EffectsRig {
    BikeFixture f;

    explicit EffectsRig(Vec3 start = Vec3(0.0f, 0.0f, -4800.0f)) : f(start, 0.0f, sportBike(), 0.1f) {
        BikeEffectsKit::equip(f.parts, quietBank());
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
