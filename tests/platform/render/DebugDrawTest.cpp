// Developer lines: the null drawing an engine answers with by default, the box and ray
// helpers every drawing shares, and the window's DebugLines (kept one frame while shown,
// toggled by its key, projected and clipped at the near plane, drawn over the picture).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/NullDebugDraw.h"
#include "platform/render/Renderer.h"
#include "tests/platform/render/OffscreenRenderer.h"

namespace skid {
namespace {

// Overrides line() alone, so the box and ray helpers are recorded through the line() calls they
// make. The colour is not kept.
struct Recorder final : DebugDraw {
    struct Segment {
        Vec3 from, to;
    };
    std::vector<Segment> segments;
    void line(const Vec3& from, const Vec3& to, const Vec4&) override { segments.push_back({from, to}); }
};

TEST(DebugDraw, AnEngineWithoutOneAnswersWithTheNullDrawing) {
    Engine engine;
    // A dynamic_cast on a pointer gives null for a wrong type instead of throwing, so the test can
    // compare the result.
    EXPECT_NE(dynamic_cast<NullDebugDraw*>(&DebugDraw::of(engine)), nullptr);
    DebugDraw::of(engine).line(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));  // dropped, harmlessly
    // Registered under the interface, which is how DebugDraw::of finds it, while the returned
    // reference keeps the concrete type.
    Recorder& mine = engine.addSystemAs<DebugDraw>(std::make_unique<Recorder>());
    EXPECT_EQ(&DebugDraw::of(engine), &mine);
}

TEST(DebugDraw, WireBoxHasTwelveEdgesTurnedAndScaledWithItsFrame) {
    Recorder r;
    // The product applies from right to left: points are scaled by 2, turned a quarter about Y,
    // then moved to x = 5.
    const Mat4 frame = glm::translate(Mat4(1.0f), Vec3(5, 0, 0)) * glm::mat4_cast(euler(0, 90, 0)) *
                       glm::scale(Mat4(1.0f), Vec3(2.0f));
    // The vector is the full size of the box, not half of it: (1, 2, 3) doubled is 2 by 4 by 6,
    // which puts the corners at half of that from the centre.
    r.wireBox(frame, Vec3(1.0f, 2.0f, 3.0f), Vec4(1.0f));
    ASSERT_EQ(r.segments.size(), 12u);
    float total = 0.0f;
    for (const auto& s : r.segments) {
        total += glm::length(s.to - s.from);
        // Every corner lies at ±(1, 2, 3) from the centre, turned a quarter about Y: |x| = 3, |z| = 1.
        for (const Vec3& p : {s.from, s.to}) {
            EXPECT_NEAR(std::abs(p.x - 5.0f), 3.0f, 1e-4f);
            EXPECT_NEAR(std::abs(p.y), 2.0f, 1e-4f);
            EXPECT_NEAR(std::abs(p.z), 1.0f, 1e-4f);
        }
    }
    EXPECT_NEAR(total, 4.0f * (2.0f + 4.0f + 6.0f), 1e-3f) << "four edges along each scaled axis";
    // The recorder only ever adds, so the box's edges must go before the ray is counted.
    r.segments.clear();
    r.ray(Vec3(1, 2, 3), Vec3(0, 0, 0.5f), Vec4(1.0f));
    ASSERT_EQ(r.segments.size(), 1u);
    // The second argument is an offset whose length counts: z = 3 + 0.5.
    EXPECT_EQ(r.segments[0].to, Vec3(1, 2, 3.5f));
}

TEST(DebugLines, KeepsThisFramesLinesOnlyWhileShownAndItsKeyTogglesIt) {
    Engine engine;
    auto backend = std::make_unique<ScriptedInput>();
    // The reference is taken before ownership moves into the Input system, so the test can still
    // press keys afterwards.
    ScriptedInput& keys = *backend;
    engine.addSystem<Input>(std::move(backend));
    DebugLines& lines = engine.addSystemAs<DebugDraw>(std::make_unique<DebugLines>());
    auto drawOne = [&] { DebugDraw::of(engine).line(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f)); };

    drawOne();
    EXPECT_EQ(lines.lineCount(), 0u) << "hidden at first: nothing kept";
    keys.tapKey(DebugLines::kToggleKey);
    // The tap takes effect while a frame runs, so shown() is checked only after it.
    engine.frame(1.0f / 60.0f);
    ASSERT_TRUE(lines.shown());
    drawOne();
    // The line drawn just before is the one that is counted; this one has a NaN end and adds
    // nothing.
    DebugDraw::of(engine).line(Vec3(0.0f), Vec3(NAN), Vec4(1.0f));
    EXPECT_EQ(lines.lineCount(), 1u) << "a non-finite line is dropped";
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(lines.lineCount(), 0u) << "a line lasts one frame";
    keys.tapKey(DebugLines::kToggleKey);
    engine.frame(1.0f / 60.0f);
    drawOne();
    EXPECT_FALSE(lines.shown());
    EXPECT_EQ(lines.lineCount(), 0u);
}

TEST(DebugLines, SegmentsAreProjectedAndClippedAtTheNearPlane) {
    Engine engine;
    Camera& cam = engine.createObject("Camera").addComponent<Camera>();
    // At 90 degrees the tangent of the half angle is 1, so the view reaches as far up as it is
    // deep, and twice as far sideways at an aspect of 2. A point at (0, 4, 4) is therefore on the
    // top edge and (8, 0, 4) on the right edge. Pixel y counts upwards from the bottom.
    cam.fieldOfView = 90.0f;
    cam.nearClip = 0.1f;
    const Mat4 viewProj = cam.projectionMatrix(2.0f) * cam.viewMatrix();  // at the origin, looking along +Z
    struct Case {
        const char* name;
        Vec3 from, to;
        bool seen;
        Vec2 a, b;  // pixels on 200 × 100
    };
    const std::vector<Case> cases = {
        {"ahead on the axis: the centre", {0, 0, 5}, {0, 0, 9}, true, {100, 50}, {100, 50}},
        {"45 degrees up at the top edge", {0, 0, 4}, {0, 4, 4}, true, {100, 50}, {100, 100}},
        {"right is right", {0, 0, 4}, {8, 0, 4}, true, {100, 50}, {200, 50}},
        {"wholly behind", {0, 0, -1}, {1, 1, -5}, false, {}, {}},
    };
    for (const Case& c : cases) {
        const auto ends = DebugLines::toScreen(viewProj, c.from, c.to, 200, 100);
        ASSERT_EQ(ends.has_value(), c.seen) << c.name;
        // A row that expects nothing to be seen has no ends to compare.
        if (!ends) continue;
        EXPECT_NEAR(glm::length((*ends)[0] - c.a), 0.0f, 0.01f) << c.name;
        EXPECT_NEAR(glm::length((*ends)[1] - c.b), 0.0f, 0.01f) << c.name;
    }
    // From behind the camera to ahead of it: the behind end moves onto the near plane and the
    // result is finite, on the ray's side of the screen.
    const auto crossing = DebugLines::toScreen(viewProj, {0, 1, -5}, {0, 1, 5}, 200, 100);
    ASSERT_TRUE(crossing.has_value());
    for (const Vec2& p : *crossing) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // The far end is 1 up at depth 5, a fifth of the way from the centre to the top edge: 50 + 50
    // * 0.2 = 60.
    EXPECT_NEAR((*crossing)[1].y, 50.0f + 50.0f * 0.2f, 0.01f);
    // The near end is cut at depth 0.1, where a height of 1 is ten times the half height of the
    // view, so it lands near 550.
    EXPECT_GT((*crossing)[0].y, 100.0f) << "the near end is far above the top edge";
}

TEST(DebugLines, DrawsOverTheFrameInAWindow) {
    Engine engine;
    Status started;
    Renderer& renderer = test::addOffscreenRenderer(engine, 320, 180, started);
    if (!started.ok()) GTEST_SKIP() << "no display for offscreen rendering: " << started.error;
    // Passing true starts with the lines shown, so no key or input system is needed here.
    DebugLines& lines = engine.addSystemAs<DebugDraw>(std::make_unique<DebugLines>(true));
    renderer.addOverlay(&lines);
    GameObject& cam = engine.createObject("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>().drawSky = false;
    engine.frame(1.0f / 60.0f);
    std::vector<uint8_t> before;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.readPixels(before, w, h));

    lines.line(Vec3(-2, 0, 5), Vec3(2, 0, 5), Vec4(1, 0, 0, 1));  // across the middle, in red
    // Renders directly instead of running another frame, because a new frame would drop the line
    // before it was drawn.
    renderer.render(engine);
    std::vector<uint8_t> after;
    ASSERT_TRUE(renderer.readPixels(after, w, h));
    // Four bytes per pixel, so this is the red byte of the middle pixel and the next one is green.
    // At 320 by 180 it is (90 * 320 + 160) * 4 = 115840.
    const size_t centre = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
    EXPECT_GT(after[centre], 200);
    EXPECT_LT(after[centre + 1], 40);
    const size_t corner = 4 * 10;  // top row, far from the line
    EXPECT_EQ(after[corner], before[corner]);
    // The renderer was given a plain pointer, so it is taken back while both objects still exist.
    renderer.removeOverlay(&lines);
}

} // namespace
} // namespace skid
