// The fading ribbon: points kept for `time`, spaced by minVertexDistance, a strip two
// vertices wide per point that thins and fades toward the oldest end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/TrailRenderer.h"

namespace skid {
namespace {

TEST(TrailRenderer, PointsLiveTheirTimeAndTheStripFades) {
    Engine engine;
    GameObject& o = engine.createObject("Streak");
    TrailRenderer& trail = o.addComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.startWidth = 0.4f;
    trail.endWidth = 0.0f;
    trail.startColor = Vec4(1.0f, 0.5f, 0.2f, 0.8f);
    trail.endColor = Vec4(1.0f, 0.5f, 0.2f, 0.0f);
    engine.flushLifecycle();

    // The phases run in order on one trail, so each starts with the points the last one left
    // behind.
    struct Phase {
        std::string name;
        float step;  // metres moved along +X per frame of 0.1 s
        bool emitting;
        int frames, points;
    };
    // A point goes once its age reaches 0.5 s. Ten moving frames leave ages 0 to 0.4 s, so five
    // points. Three short steps add up to 0.09 m and lay nothing, while the five age by 0.3 s and
    // only the newest two stay below 0.5 s. Five more frames outlast those.
    const std::vector<Phase> phases = {
        {"moving: five ages under 0.5 s", 1.0f, true, 10, 5},
        {"closer than minVertexDistance: no new points", 0.03f, true, 3, 2},
        {"stopped emitting: the rest fades away", 1.0f, false, 5, 0},
    };
    for (const Phase& p : phases) {
        trail.emitting = p.emitting;
        for (int i = 0; i < p.frames; ++i) {
            o.transform().translate(Vec3(p.step, 0.0f, 0.0f));
            trail.simulate(0.1f);
        }
        EXPECT_EQ(trail.pointCount(), p.points) << p.name;
        // The argument is the viewpoint, here 10 m above the object.
        trail.rebuildMesh(o.transform().position() + Vec3(0.0f, 10.0f, 0.0f));
        const Mesh& m = *trail.mesh();
        // A single point has no length to span, so it gives no vertices.
        EXPECT_EQ(m.vertexCount(), p.points >= 2 ? 2u * static_cast<size_t>(p.points) : 0u) << p.name;
        EXPECT_TRUE(m.valid()) << p.name;
    }

    // A fresh trail seen from above: full width and alpha at the newest point, thinner and
    // fainter at the older ones.
    trail.clear();
    // The last phase left this false, and no points would be laid without it.
    trail.emitting = true;
    for (int i = 0; i < 4; ++i) {
        o.transform().translate(Vec3(1.0f, 0.0f, 0.0f));
        trail.simulate(0.1f);
    }
    trail.rebuildMesh(o.transform().position() + Vec3(0.0f, 10.0f, 0.0f));
    const Mesh& m = *trail.mesh();
    ASSERT_EQ(m.vertexCount(), 8u);
    // Points run from oldest to newest, and point k owns vertices 2k and 2k + 1.
    const auto width = [&](size_t point) { return glm::length(m.positions()[2 * point] - m.positions()[2 * point + 1]); };
    EXPECT_NEAR(width(3), 0.4f, 1e-4f);
    // After four frames the oldest point is 0.3 s old, so 0.4 * (1 - 0.6) = 0.16 m.
    EXPECT_NEAR(width(0), 0.4f * (1.0f - 0.3f / 0.5f), 1e-4f);
    EXPECT_NEAR(m.colors()[6].a, 0.8f, 1e-5f);
    EXPECT_LT(m.colors()[0].a, m.colors()[4].a);
    // Four points make three segments of two triangles each.
    EXPECT_EQ(m.triangleCount(), 6u);
}

TEST(TrailRenderer, SwitchedOffItShowsNothingAndStartsAfreshWhenBackOn) {
    Engine engine;
    GameObject& o = engine.createObject("Streak");
    TrailRenderer& trail = o.addComponent<TrailRenderer>();
    engine.flushLifecycle();
    for (int i = 0; i < 5; ++i) {
        o.transform().translate(Vec3(1.0f, 0.0f, 0.0f));
        // A whole engine frame ages the trail and rebuilds its mesh, with no direct calls as
        // above.
        engine.frame(0.05f);
    }
    ASSERT_GT(trail.mesh()->vertexCount(), 0u);
    trail.setEnabled(false);
    // No frame runs in between, so switching off must itself empty the mesh.
    EXPECT_EQ(trail.mesh()->vertexCount(), 0u) << "a frozen strip would hang where the object was";
    o.transform().translate(Vec3(20.0f, 0.0f, 0.0f));
    trail.setEnabled(true);
    engine.frame(0.05f);
    EXPECT_EQ(trail.pointCount(), 1) << "no streak across the gap";
}

} // namespace
} // namespace skid
