// The skid mark ring buffer and mesh, the per-wheel rule, and marks left by a real slide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelHit.h"
#include "platform/render/Renderer.h"
#include "tests/support/BikeFixture.h"
#include "vehicle/Skidmarks.h"
#include "vehicle/WheelSkidmarks.h"

namespace skid {
namespace {

using test::BikeFixture;

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

struct MarksRig {
    Engine engine;
    Skidmarks* marks = nullptr;
    // `renderer`: a headless one is added when given, as the app and the scene tests wire it.
    explicit MarksRig(Vec3 at = Vec3(0.0f), std::optional<RendererSettings> renderer = std::nullopt) {
        if (renderer) engine.addSystem<Renderer>(*renderer);
        GameObject& o = engine.createObject("Skidmarks");
        o.transform().setPosition(at);
        marks = &o.addComponent<Skidmarks>();
        engine.frame(0.02f);
    }
    // A straight strip of `count` sections along +Z, 0.1 m apart.
    int32_t strip(int count, int32_t last = -1, float z0 = 0.0f) {
        for (int i = 0; i < count; ++i) last = marks->AddSkidMark(Vec3(0.0f, 0.0f, z0 + 0.1f * i), kUp, 0.5f, last);
        return last;
    }
    size_t quads() const { return marks->mesh()->vertexCount() / 4; }
};

TEST(Skidmarks, StartsAtTheOriginWithAnEmptyMesh) {
    MarksRig rig(Vec3(5.0f, 1.0f, -2.0f));
    EXPECT_EQ(rig.marks->transform().position(), Vec3(0.0f));
    EXPECT_EQ(rig.marks->skidmarks.size(), 1024u);
    ASSERT_NE(rig.marks->mesh(), nullptr);
    EXPECT_EQ(rig.marks->mesh()->vertexCount(), 0u);
}

// The app's headless race: the sections are kept, but nobody looks, so no mesh is made.
TEST(Skidmarks, WhereEffectsDoNotRunTheMarksAreKeptWithoutAMesh) {
    for (const bool run : {true, false}) {
        RendererSettings headless;
        headless.mode = RenderMode::Headless;
        headless.unseenEffectsRun = run;
        MarksRig rig(Vec3(0.0f), headless);
        EXPECT_EQ(rig.strip(5), 4);
        rig.engine.frame(0.02f);
        EXPECT_EQ(rig.marks->numMarks, 5);
        EXPECT_EQ(rig.quads(), run ? 4u : 0u) << (run ? "effects run" : "effects do not run");
    }
}

TEST(Skidmarks, StripStartsAtItsFirstSection) {
    MarksRig rig;
    Skidmarks& m = *rig.marks;
    EXPECT_EQ(m.AddSkidMark(Vec3(1.0f, 0.0f, 0.0f), kUp, 0.3f, -1), 0);
    rig.engine.frame(0.02f);
    EXPECT_EQ(rig.quads(), 0u) << "a lone section is no quad";
    EXPECT_FALSE(m.updated);

    EXPECT_EQ(m.AddSkidMark(Vec3(1.0f, 0.0f, 1.0f), kUp, 0.6f, 0), 1);
    EXPECT_TRUE(m.updated);
    rig.engine.frame(0.02f);
    ASSERT_EQ(rig.quads(), 1u);
    const Mesh& mesh = *m.mesh();
    // Travel along +Z on flat ground: side = cross(+Z, up) = -X; half width 0.1375, offset 0.02.
    const float y = 0.02f, h = 0.1375f;
    const std::vector<Vec3> corners = {{1 - h, y, 0}, {1 + h, y, 0}, {1 - h, y, 1}, {1 + h, y, 1}};
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(glm::length(mesh.positions()[k] - corners[k]), 0.0f, 1e-5f) << k;
    EXPECT_EQ(mesh.colors()[0], Vec4(0, 0, 0, 0.3f));
    EXPECT_EQ(mesh.colors()[3], Vec4(0, 0, 0, 0.6f));
    EXPECT_EQ(mesh.tangents()[0], Vec4(-1, 0, 0, 1));
    EXPECT_EQ(mesh.uvs()[3], Vec2(1, 1));
    EXPECT_EQ(mesh.triangles(), (std::vector<uint32_t>{0, 2, 1, 2, 3, 1}));
    EXPECT_TRUE(mesh.valid());
}

TEST(Skidmarks, IntensityIsCappedAndNegativeOrBrokenInputAddsNothing) {
    struct Case {
        std::string name;
        Vec3 pos;
        float intensity;
        bool added;
        float stored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"half", Vec3(0.0f), 0.5f, true, 0.5f},
        {"exactly full", Vec3(0.0f), 1.0f, true, 1.0f},
        {"capped", Vec3(0.0f), 3.0f, true, 1.0f},
        {"zero", Vec3(0.0f), 0.0f, true, 0.0f},
        {"negative", Vec3(0.0f), -0.01f, false, 0.0f},
        {"not a number", Vec3(0.0f), nan, false, 0.0f},
        {"position not finite", Vec3(nan, 0.0f, 0.0f), 0.5f, false, 0.0f},
    };
    MarksRig rig;
    Skidmarks& m = *rig.marks;
    for (const Case& c : cases) {
        const int32_t before = m.numMarks;
        const int32_t got = m.AddSkidMark(c.pos, kUp, c.intensity, -1);
        if (!c.added) {
            EXPECT_EQ(got, -1) << c.name;
            EXPECT_EQ(m.numMarks, before) << c.name;
            continue;
        }
        EXPECT_EQ(got, before) << c.name;
        EXPECT_EQ(m.skidmarks[static_cast<size_t>(got)].intensity, c.stored) << c.name;
    }
}

TEST(Skidmarks, RingBufferDropsTheOldestQuads) {
    struct Case {
        int sections;  // one strip
        size_t quads;
    };
    // Quads need lastIndex > numMarks - 1024: once the buffer is full, 1022 remain.
    const std::vector<Case> cases = {{2, 1}, {1000, 999}, {1023, 1022}, {1024, 1022}, {1025, 1022}, {3000, 1022}};
    for (const Case& c : cases) {
        MarksRig rig;
        rig.strip(c.sections);
        rig.engine.frame(0.02f);
        ASSERT_EQ(rig.quads(), c.quads) << c.sections;
        // The newest section is drawn and nothing older than the kept quads is.
        float zmin = 1e9f, zmax = -1e9f;
        for (const Vec3& p : rig.marks->mesh()->positions()) {
            zmin = std::min(zmin, p.z);
            zmax = std::max(zmax, p.z);
        }
        const float firstKept = 0.1f * static_cast<float>(c.sections - 1 - static_cast<int>(c.quads));
        EXPECT_NEAR(zmax, 0.1f * static_cast<float>(c.sections - 1), 1e-2f) << c.sections;
        EXPECT_NEAR(zmin, firstKept, 1e-2f) << c.sections;
    }
}

// Two sections on one spot, or one straight above the other, give no direction for the
// strip's side: the cross product is zero and normalising it made four NaN corners.
TEST(Skidmarks, SectionsWithoutADirectionKeepTheStripsSide) {
    struct Case {
        std::string name;
        std::vector<Vec3> points;  // chained, in order
        Vec3 normal;
        Vec4 lastTangent;          // expected tangent of the last section; w 0: any side will do
    };
    const Vec3 tilted = glm::normalize(Vec3(0.3f, 1.0f, 0.0f));
    const std::vector<Case> cases = {
        {"two at one spot", {{1, 0, 2}, {1, 0, 2}}, kUp, {}},
        {"moved only along the normal", {{1, 0, 2}, {1, 0.5f, 2}}, kUp, {}},
        {"stopped after moving along +Z: the side stays", {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}}, kUp, {-1, 0, 0, 1}},
        {"on a slope, one spot", {{0, 0, 0}, {0, 0, 0}}, tilted, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarksRig rig;
        int32_t last = -1;
        for (const Vec3& p : c.points) last = rig.marks->AddSkidMark(p, c.normal, 0.5f, last);
        rig.engine.frame(0.02f);
        const Mesh& mesh = *rig.marks->mesh();
        ASSERT_EQ(rig.quads(), c.points.size() - 1);
        EXPECT_TRUE(mesh.valid());
        for (const Vec3& v : mesh.positions()) ASSERT_TRUE(isFinite(v));
        const Vec4 t = rig.marks->skidmarks[static_cast<size_t>(last)].tangent;
        if (c.lastTangent.w == 1.0f) {
            EXPECT_NEAR(glm::length(t - c.lastTangent), 0.0f, 1e-5f);
        }
        EXPECT_NEAR(glm::length(Vec3(t)), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(Vec3(t), c.normal), 0.0f, 1e-5f) << "the side lies in the ground";
    }
}

// A strip whose last section has left the ring must not write into the slot that now holds
// another strip's section, nor join it.
TEST(Skidmarks, AStripThatLeftTheRingStartsAfresh) {
    struct Case {
        std::string name;
        bool fourthStartsAStrip;  // B's section 4 (in slot 0) starts a strip of its own
    };
    for (const Case& c : std::vector<Case>{{"slot 0 holds a strip's middle", false}, {"slot 0 starts a strip", true}}) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Skidmarks& m = engine.createObject("Skidmarks").addComponent<Skidmarks>();
        m.maxMarks = 4;
        engine.frame(0.02f);
        const int32_t a = m.AddSkidMark(Vec3(50, 0, 0), kUp, 0.5f, -1);  // strip A, then A jumps away
        int32_t b = -1;
        for (int i = 1; i <= 3; ++i) b = m.AddSkidMark(Vec3(0, 0, 0.1f * i), kUp, 0.5f, b);
        b = m.AddSkidMark(Vec3(0, 0, 0.4f), kUp, 0.5f, c.fourthStartsAStrip ? -1 : b);
        ASSERT_EQ(b, 4);
        const Skidmarks::markSection before = m.skidmarks[0];

        const int32_t back = m.AddSkidMark(Vec3(50, 0, 5), kUp, 0.5f, a);  // A lands and slides on
        ASSERT_EQ(back, 5);
        const Skidmarks::markSection& now = m.skidmarks[0];
        EXPECT_EQ(now.posl, before.posl);
        EXPECT_EQ(now.posr, before.posr);
        EXPECT_EQ(now.tangent, before.tangent);
        EXPECT_EQ(m.skidmarks[1].lastIndex, -1) << "section 5 starts a new strip";
        engine.frame(0.02f);
        for (const Vec3& v : m.mesh()->positions()) EXPECT_LT(v.x, 1.0f) << "a quad reaches over to strip A";
    }
}

// The ring's slots and the rule for which sections still form quads use the same size, even
// if the designer's maxMarks changes after the ring was made.
TEST(Skidmarks, OneRingSizeForSlotsAndQuads) {
    MarksRig rig;
    rig.marks->maxMarks = 8;  // the ring was made with 1024 slots
    rig.strip(20);
    rig.engine.frame(0.02f);
    EXPECT_EQ(rig.quads(), 19u);
    EXPECT_TRUE(rig.marks->mesh()->valid());
}

TEST(Skidmarks, MeshIsRebuiltOnlyAfterNewSections) {
    MarksRig rig;
    rig.strip(3);
    rig.engine.frame(0.02f);
    const uint64_t v = rig.marks->mesh()->version();
    rig.engine.frame(0.02f);
    EXPECT_EQ(rig.marks->mesh()->version(), v);
    rig.strip(1, 2);
    rig.engine.frame(0.02f);
    EXPECT_NE(rig.marks->mesh()->version(), v);
    EXPECT_EQ(rig.quads(), 3u);
}

// The per-wheel rule on a given contact.
TEST(WheelSkidmarks, SlipThresholdAndLead) {
    struct Case {
        std::string name;
        float slip;
        bool marks;
        float intensity;
    };
    const std::vector<Case> cases = {
        {"exactly 0.4: none", 0.4f, false, 0.0f},
        {"just above", 0.41f, true, 0.205f},
        {"sliding left", -1.2f, true, 0.6f},
        {"full black from 2", 2.5f, true, 1.0f},
        {"no contact (all zero)", 0.0f, false, 0.0f},
    };
    MarksRig rig;
    Skidmarks& m = *rig.marks;
    for (const Case& c : cases) {
        const int32_t previous = m.AddSkidMark(Vec3(2.0f, 0.0f, 2.0f), kUp, 0.5f, -1);
        WheelHit h;
        h.point = Vec3(2.0f, 0.0f, 3.0f);
        h.normal = kUp;
        h.sidewaysSlip = c.slip;
        const int32_t before = m.numMarks;
        const int32_t got = WheelSkidmarks::layMark(m, h, Vec3(0.0f, 0.0f, 10.0f), 0.02f, 0.4f, previous);
        if (!c.marks) {
            EXPECT_EQ(got, -1) << c.name;
            EXPECT_EQ(m.numMarks, before) << c.name;
            continue;
        }
        ASSERT_EQ(got, before) << c.name;
        const Skidmarks::markSection& s = m.skidmarks[static_cast<size_t>(got)];
        EXPECT_NEAR(s.intensity, c.intensity, 1e-6f) << c.name;
        EXPECT_EQ(s.lastIndex, previous) << c.name;
        // Two steps of 10 m/s ahead, and the ground offset up.
        EXPECT_NEAR(glm::length(s.pos - Vec3(2.0f, 0.02f, 3.4f)), 0.0f, 1e-5f) << c.name;
    }
}

// The fixture bike sliding on the handbrake with a skid mark object in the scene.
struct SlideRig {
    BikeFixture f;
    Skidmarks* marks = nullptr;
    explicit SlideRig(bool withMarks, Vec3 start = Vec3(0.0f, 0.0f, -4800.0f))
        : f(start, 0.0f, test::sportBike(), 0.1f) {
        f.engine.log().startCapture();
        if (withMarks) {
            marks = &f.engine.createObject("Skidmarks").addComponent<Skidmarks>();
            f.engine.flushLifecycle();
        }
    }
    BikeControl& bike() { return f.bike(); }
    WheelSkidmarks* wheelMarks(int i) {
        return f.bike().wheels[static_cast<size_t>(i)].collider->gameObject().getComponent<WheelSkidmarks>();
    }
    void slide() {
        f.throttle(1.0f);
        f.run(2.0f);
        f.steer(1.0f);
        f.handbrake(true);
        for (int k = 0; k < 75; ++k) {
            // Pushed sideways all along (a rival leaning on it): the tyres slide.
            f.body().setVelocity(f.body().velocity() + f.parts.root->transform().right() * 0.6f);
            f.step();
        }
    }
};

TEST(Skidmarks, HandbrakeSlideLeavesMarks) {
    SlideRig rig(true);
    rig.f.step(2);
    for (int i = 0; i < 2; ++i) ASSERT_NE(rig.wheelMarks(i), nullptr) << "wheel " << i;
    EXPECT_TRUE(rig.marks->skidmake);
    rig.slide();
    EXPECT_GT(rig.marks->numMarks, 10);
    EXPECT_GT(rig.marks->mesh()->vertexCount(), 0u);
    EXPECT_TRUE(rig.marks->mesh()->valid());
    // Marks lie on the ground (y = 0 plus the offset) near where the bike went.
    for (const Vec3& p : rig.marks->mesh()->positions()) ASSERT_NEAR(p.y, 0.02f, 0.05f);

    // A bike built after the first rebuild gets no wheel marks.
    BikeParts late = BikeFactory::build(rig.f.engine, test::sportBike(), Vec3(10.0f, test::kBikeRestHeight, -4800.0f));
    rig.f.step(2);
    EXPECT_EQ(late.control->wheels[0].collider->gameObject().getComponent<WheelSkidmarks>(), nullptr);
}

// In the air the drive step disables the wheel's marks, which ends the strip: the first
// section after landing starts a new one instead of a quad from the take-off.
TEST(Skidmarks, StripEndsAtAJump) {
    SlideRig rig(true, Vec3(test::kRampLaneX, 0.0f, -60.0f));
    rig.f.step(2);
    WheelSkidmarks& rear = *rig.wheelMarks(BikeControl::kRear);
    const WheelCollider& wheel = *rig.bike().wheels[BikeControl::kRear].collider;
    rig.f.throttle(1.0f);
    ASSERT_GE(rig.f.runUntil([&] { return !wheel.isGrounded(); }, 10.0f), 0.0f) << "never left the ramp";
    rear.lastSkidmark = rig.marks->AddSkidMark(wheel.transform().position(), kUp, 0.5f, -1);  // the slide before
    rig.f.step();
    ASSERT_FALSE(rear.enabled());
    EXPECT_EQ(rear.lastSkidmark, -1);
    ASSERT_GE(rig.f.runUntil([&] { return wheel.isGrounded(); }, 4.0f), 0.0f) << "never landed";
    rig.f.step(2);
    EXPECT_TRUE(rear.enabled());
}

// A rider put back on the road while its tyres slide: the strip ends where it fell and a new
// one starts where it was put, with no quad across the gap.
TEST(Skidmarks, ResetWhileSlidingLeavesNoLongQuad) {
    SlideRig rig(true);
    rig.f.step(2);
    rig.slide();
    ASSERT_GT(rig.marks->numMarks, 10);
    GameObject& root = *rig.f.parts.root;
    const auto sliding = [&] { return rig.wheelMarks(0)->lastSkidmark != -1 || rig.wheelMarks(1)->lastSkidmark != -1; };
    for (int k = 0; k < 100 && !sliding(); ++k) {
        rig.f.body().setVelocity(rig.f.body().velocity() + root.transform().right() * 0.6f);
        rig.f.step();
    }
    ASSERT_TRUE(sliding()) << "the reset must come in the middle of a strip";
    root.setActive(false);
    root.transform().setPosition(root.transform().position() + Vec3(0.0f, 0.0f, 40.0f));
    root.setActive(true);
    const int32_t before = rig.marks->numMarks;
    for (int k = 0; k < 40; ++k) {
        rig.f.body().setVelocity(rig.f.body().velocity() + root.transform().right() * 0.6f);
        rig.f.step();
    }
    ASSERT_GT(rig.marks->numMarks, before) << "no marks after the reset";
    rig.f.step();
    const auto& v = rig.marks->mesh()->positions();
    ASSERT_FALSE(v.empty());
    float longest = 0.0f;
    for (size_t q = 0; q + 3 < v.size(); q += 4) longest = std::max(longest, glm::length(v[q + 2] - v[q]));
    EXPECT_LT(longest, 3.0f);
}

TEST(Skidmarks, WithoutAMarkObjectOneLinePerWheelAndTheBikeRides) {
    SlideRig rig(false);
    for (int i = 0; i < 2; ++i) rig.bike().wheels[static_cast<size_t>(i)].collider->gameObject().addComponent<WheelSkidmarks>();
    rig.slide();
    EXPECT_EQ(rig.f.engine.log().count("No skidmarks object found. Skidmarks will not be drawn"), 2);
    EXPECT_EQ(rig.wheelMarks(0)->skidmarks, nullptr);
    EXPECT_GT(rig.f.speed(), 10.0f);
}

} // namespace
} // namespace skid
