// The small accessories on a bare engine: the rear-view aimer, the light trail that follows
// its light, the lamp glass that glows with its light and the developer's marker.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/TrailRenderer.h"
#include "vehicle/FollowLight.h"
#include "vehicle/GizmoObject.h"
#include "vehicle/LampGlow.h"
#include "vehicle/RearLookAt.h"

namespace skid {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The expected directions follow from own position minus target plus offset, normalised. In the
// second case (0, 1, 0) - (0, 1, 2) + (0, -2, 0) = (0, -2, -2), which is half down and half back.
TEST(RearLookAt, LooksAlongItsOffsetFromTheTarget) {
    struct Case {
        const char* name;
        Vec3 own, target, offset;
        Vec3 forward;  // expected, in the parent's frame; zero: the aim is kept
    };
    const std::vector<Case> cases = {
        {"target ahead: looks back", {0, 1, 0}, {0, 1, 2}, {0, 0, 0}, {0, 0, -1}},
        {"the offset tilts the view down", {0, 1, 0}, {0, 1, 2}, {0, -2, 0}, glm::normalize(Vec3(0, -1, -1))},
        {"target to the left: looks right", {0, 0, 0}, {-3, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {"no direction at all: keeps its aim", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject& bike = engine.createObject("Bike");
        bike.transform().setRotation(euler(0, 90, 0));  // the rule works in the parent's frame
        GameObject& mirror = engine.createObject("Mirror", &bike.transform());
        GameObject& ahead = engine.createObject("Ahead", &bike.transform());
        mirror.transform().setLocalPosition(c.own);
        // A starting aim that matches none of the expected directions, so the first three cases
        // need a real turn, and the last one can show that the aim was left alone.
        mirror.transform().setLocalRotation(euler(0, 30, 0));
        ahead.transform().setLocalPosition(c.target);
        RearLookAt& aim = mirror.addComponent<RearLookAt>();
        aim.target = &ahead.transform();
        aim.position = c.offset;
        engine.frame(kFrame);
        // Uses the local rotation, so the bike's own 90 degree turn drops out; an aim worked out
        // in world space would come out wrong here.
        const Vec3 forward = mirror.transform().localRotation() * Vec3(0, 0, 1);
        // A zero vector in the table can't be a direction, so it stands for the starting aim of 30
        // degrees.
        const Vec3 expected = glm::length(c.forward) > 0.0f ? c.forward : euler(0, 30, 0) * Vec3(0, 0, 1);
        EXPECT_NEAR(glm::length(forward - expected), 0.0f, 1e-4f) << c.name;
    }
    Engine engine;
    GameObject& alone = engine.createObject("Mirror");
    alone.addComponent<RearLookAt>();
    engine.frame(kFrame);  // no target: nothing happens
    EXPECT_EQ(alone.transform().rotation(), Quat(1, 0, 0, 0));
}

TEST(FollowLight, TheTrailShowsExactlyWhileItsLightShines) {
    Engine engine;
    GameObject& lamp = engine.createObject("Lamp");
    Light& light = lamp.addComponent<Light>();
    TrailRenderer& trail = lamp.addComponent<TrailRenderer>();
    FollowLight& follow = lamp.addComponent<FollowLight>();
    follow.target = &light;
    follow.tr = &trail;
    struct Case {
        bool on;
        float intensity;
        bool trail;
    };
    // Brake lights dim by intensity, police lights flash by their switch.
    const std::vector<Case> cases = {
        {true, 1.0f, true}, {true, 0.2f, false}, {true, 0.21f, true}, {false, 1.0f, false}, {true, 0.0f, false},
    };
    // The light must be switched on and its intensity must lie above 0.2: at exactly 0.2 the trail
    // is hidden, at 0.21 it shows. Light and trail are reused, so the cases also cover switching
    // the trail back on.
    for (const Case& c : cases) {
        light.setEnabled(c.on);
        light.intensity = c.intensity;
        engine.frame(kFrame);
        EXPECT_EQ(trail.enabled(), c.trail) << "on " << c.on << ", intensity " << c.intensity;
    }
    follow.target = nullptr;
    // The last case left the trail off. It is switched on by hand so that a component which still
    // turned it off without a light would be noticed.
    trail.setEnabled(true);
    engine.frame(kFrame);
    EXPECT_TRUE(trail.enabled()) << "without a light the trail is left as it is";
}

TEST(LampGlow, GlassGlowsWithItsLightAndDimsWithoutIt) {
    Engine engine;
    GameObject& o = engine.createObject("Lamp");
    Light& light = o.addComponent<Light>();
    LampGlow& glow = o.addComponent<LampGlow>();
    glow.light = &light;
    glow.lamp = std::make_shared<Material>();
    glow.litColor = {1, 0.3f, 0.3f, 1};
    glow.darkColor = {0.3f, 0, 0, 1};
    // Emission for intensity 1. The light below has intensity 2, so the red part becomes 0.5 × 2 =
    // 1.0.
    glow.glow = {0.5f, 0, 0};
    light.intensity = 2.0f;
    engine.frame(kFrame);
    EXPECT_EQ(glow.lamp->color, glow.litColor);
    EXPECT_EQ(glow.lamp->emissive, Vec3(1.0f, 0, 0)) << "glow × intensity";
    // The intensity stays at 2, so the dark colour and zero emission come from the switch alone.
    light.setEnabled(false);
    engine.frame(kFrame);
    EXPECT_EQ(glow.lamp->color, glow.darkColor);
    EXPECT_EQ(glow.lamp->emissive, Vec3(0.0f));
}

// Stands in for the debug drawing and stores each line in the order drawn, so the test can examine
// the marker's output without a renderer.
struct LineRecorder final : DebugDraw {
    struct Segment {
        Vec3 from, to;
        Vec4 color;
    };
    std::vector<Segment> segments;
    void line(const Vec3& from, const Vec3& to, const Vec4& color) override { segments.push_back({from, to, color}); }
};

TEST(GizmoObject, DrawsItsRayAndBoxThroughTheDebugDrawingOnly) {
    Engine engine;
    GameObject& spot = engine.createObject("SpawnPoint");
    // The 90 degree turn takes forward from +z to +x, so the ray from (1, 2, 3) has to end at
    // (1.5, 2, 3). A ray that ignored the rotation would end at z = 3.5.
    spot.transform().setPositionAndRotation({1, 2, 3}, euler(0, 90, 0));
    GizmoObject& marker = spot.addComponent<GizmoObject>();
    marker.GColor = {0, 1, 0, 1};
    marker.GSize = 2.0f;
    engine.frame(kFrame);  // the null drawing: nothing to see, nothing to fail

    // The engine takes ownership and the returned reference stays usable while it lives. The
    // marker has already run a frame by now, so it must pick up a drawing that was added later.
    LineRecorder& lines = engine.addSystemAs<DebugDraw>(std::make_unique<LineRecorder>());
    engine.frame(kFrame);
    // An assertion, not an expectation, because the next lines index into the list.
    ASSERT_EQ(lines.segments.size(), 13u) << "a ray and twelve box edges";
    EXPECT_EQ(lines.segments[0].from, Vec3(1, 2, 3));
    EXPECT_NEAR(glm::length(lines.segments[0].to - Vec3(1.5f, 2, 3)), 0.0f, 1e-5f) << "half a metre along forward";
    for (const auto& s : lines.segments) EXPECT_EQ(s.color, marker.GColor);
    // Starts at 1 because entry 0 is the ray, which must be drawn before the box and is shorter
    // than an edge.
    for (size_t i = 1; i < lines.segments.size(); ++i)
        EXPECT_NEAR(glm::length(lines.segments[i].to - lines.segments[i].from), 2.0f, 1e-5f) << "edge of GSize";
}

} // namespace
} // namespace skid
