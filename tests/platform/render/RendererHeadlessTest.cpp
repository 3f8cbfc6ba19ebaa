// Headless runs: no window and no GL, yet every render component keeps and updates its state.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace skid {
namespace {

// Google Test builds a fresh fixture for each test, so no objects or settings carry over from one
// to the next.
class Headless : public ::testing::Test {
protected:
    Headless() {
        RendererSettings s;
        s.mode = RenderMode::Headless;
        s.window.width = 320;
        s.window.height = 200;
        renderer = &engine.addSystem<Renderer>(s);
        // EXPECT, because ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(renderer->start().ok());
        // Left untagged on purpose for the main camera test, where it stands beside a tagged one.
        engine.createObject("Camera").addComponent<Camera>();
    }
    Engine engine;
    Renderer* renderer = nullptr;
};

TEST_F(Headless, RunsWithoutGlAndSaysWhyThereIsNoScreenshot) {
    GameObject& brake = engine.createObject("BrakeLight");
    Light& light = brake.addComponent<Light>();
    auto mesh = std::make_shared<Mesh>(MeshBuilder::box({1, 1, 1}));
    engine.createObject("Box").addComponent<MeshRenderer>(mesh, std::make_shared<Material>());
    engine.run(3);
    light.intensity = 0.25f;  // animated by game code as usual
    engine.run(1);
    EXPECT_FALSE(renderer->hasGl());
    // With no window to ask, the size must come from the settings.
    EXPECT_EQ(renderer->width(), 320);
    EXPECT_EQ(renderer->height(), 200);
    EXPECT_FLOAT_EQ(light.intensity, 0.25f);
    EXPECT_EQ(Renderer::mainCamera(engine), engine.findFirst<Camera>());
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(renderer->readPixels(px, w, h));
    const Status shot = renderer->saveScreenshot("out/frame.png");
    // Only the path is checked, so the wording of the error may change.
    EXPECT_NE(shot.error.find("out/frame.png"), std::string::npos);
}

TEST_F(Headless, MainCameraPrefersTheTaggedOne) {
    GameObject& tagged = engine.createObject("RaceCamera");
    tagged.setTag("MainCamera");
    Camera& race = tagged.addComponent<Camera>();
    engine.run(1);
    EXPECT_EQ(Renderer::mainCamera(engine), &race);
    // No frame runs before the next check, so switching the object off must count at once. That
    // check rules out the inactive camera without saying which one is returned instead.
    tagged.setActive(false);
    EXPECT_NE(Renderer::mainCamera(engine), &race);
}

TEST_F(Headless, ParticlesEmitFadeAndStop) {
    GameObject& smoke = engine.createObject("Smoke");
    ParticleSystem& ps = smoke.addComponent<ParticleSystem>();
    ps.rate = 30.0f;
    ps.lifetime = 1.0f;
    ps.startSpeed = 2.0f;
    engine.run(30, 1.0f / 60.0f);  // half a second
    // 30 a second for half a second is 15, give or take one for rounding over the frames; none has
    // reached its 1 s lifetime yet.
    EXPECT_NEAR(ps.particleCount(), 15, 1);
    const Mesh& m = *ps.mesh();
    // Each particle is a quad of four vertices, which is why the loop below steps by 4 and reads
    // one corner's alpha.
    ASSERT_EQ(m.vertexCount(), static_cast<size_t>(ps.particleCount()) * 4);
    EXPECT_TRUE(m.valid());
    float youngest = 0.0f, oldest = 1.0f;
    for (size_t i = 0; i < m.colors().size(); i += 4) {
        youngest = std::max(youngest, m.colors()[i].a);
        oldest = std::min(oldest, m.colors()[i].a);
    }
    EXPECT_GT(youngest, oldest) << "alpha fades with age";
    EXPECT_LE(youngest, ps.startColor.a + 1e-6f);
    // The test never added a MeshRenderer; the particle system brings its own.
    ASSERT_NE(smoke.getComponent<MeshRenderer>(), nullptr);
    EXPECT_TRUE(smoke.getComponent<MeshRenderer>()->material->vertexAlphaBlend);

    ps.emitting = false;
    // 70 frames are about 1.17 s, longer than the lifetime, so even the last particle born is
    // gone.
    engine.run(70, 1.0f / 60.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_EQ(ps.mesh()->vertexCount(), 0u);
    ps.maxParticles = 5;
    // A burst acts without waiting for a frame, and the cap cuts 20 down to 5.
    ps.emit(20);
    EXPECT_EQ(ps.particleCount(), 5);
}

// The app's headless race: nobody looks, so particles neither flow nor burst, and stay none.
TEST(HeadlessUnseen, ParticlesDoNothingWhereEffectsDoNotRun) {
    Engine engine;
    RendererSettings s;
    s.mode = RenderMode::Headless;
    s.unseenEffectsRun = false;
    const Renderer& renderer = engine.addSystem<Renderer>(s);
    // start() has not been called: the answer follows from the settings alone.
    EXPECT_FALSE(renderer.effectsRun());
    ParticleSystem& ps = engine.createObject("Smoke").addComponent<ParticleSystem>();
    ps.rate = 30.0f;
    engine.run(30, 1.0f / 60.0f);
    ps.emit(10);
    // One more frame, so a burst that was merely put off would show up here.
    engine.run(1, 1.0f / 60.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_EQ(ps.mesh()->vertexCount(), 0u);
}

// Where the particles of an emitter riding along +Z at 30 m/s are, along Z, in world space.
std::vector<float> trailOf(Engine& engine, float inheritVelocity, float jumpAfter = -1.0f) {
    GameObject& dust = engine.createObject("Dust");
    ParticleSystem& ps = dust.addComponent<ParticleSystem>();
    ParticleSettings s;
    s.rate = 120.0f;
    // Outlives the half second simulated, so no particle dies. With no start speed or gravity,
    // only the emitter's motion decides where particles lie.
    s.lifetime = 10.0f;
    s.startSpeed = 0.0f;
    s.gravity = Vec3(0.0f);
    s.inheritVelocity = inheritVelocity;
    s.maxParticles = 1000;
    s.emitting = false;  // until the emitter is under way
    ps.configure(s);
    // The emitter moves 30 / 20 = 1.5 m a frame, so six particles spread evenly lie 0.25 m apart.
    // Ten frames make about 60, well under maxParticles.
    constexpr float dt = 1.0f / 20.0f;  // six particles a frame
    engine.frame(dt);
    ps.emitting = true;
    for (int i = 0; i < 10; ++i) {
        Vec3 at = dust.transform().position() + Vec3(0.0f, 0.0f, 30.0f * dt);
        // A negative jumpAfter means no jump. Otherwise the sixth step adds it on top of the
        // normal move: with 500 the emitter goes from 7.5 to 509.
        if (jumpAfter >= 0.0f && i == 5) at.z += jumpAfter;
        dust.transform().setPosition(at);
        engine.frame(dt);
    }
    std::vector<float> z;
    const Mesh& m = *ps.mesh();
    for (size_t q = 0; q + 3 < m.vertexCount(); q += 4) {
        // The mean of the four corners is the particle's centre, still in the emitter's space
        // until transformPoint takes it to the world.
        const Vec3 centre = (m.positions()[q] + m.positions()[q + 1] + m.positions()[q + 2] + m.positions()[q + 3]) * 0.25f;
        z.push_back(dust.transform().transformPoint(centre).z);
    }
    // Callers compare neighbours and take front and back as the extremes, so the order must be
    // ascending.
    std::sort(z.begin(), z.end());
    return z;
}

TEST_F(Headless, AMovingEmitterLeavesAnEvenTrailKeepsItsParticlesAlongAndJumpsWithoutOne) {
    const std::vector<float> trail = trailOf(engine, 0.0f);
    ASSERT_GE(trail.size(), 50u);
    float widest = 0.0f;
    for (size_t i = 1; i < trail.size(); ++i) widest = std::max(widest, trail[i] - trail[i - 1]);
    EXPECT_LT(widest, 0.3f) << "a particle every 0.25 m, not a clump every 1.5 m";

    // Earlier emitters stay in the engine, but each call reads only the mesh of the one it made.
    const std::vector<float> carried = trailOf(engine, 1.0f);
    // front() and back() below need at least one element.
    ASSERT_FALSE(carried.empty());
    EXPECT_LT(carried.back() - carried.front(), 0.05f) << "carried along, they ride with the emitter";

    const std::vector<float> jumped = trailOf(engine, 0.0f, 500.0f);
    // The bounds leave room on both sides of the gap from 7.5 to 509, so particles near either end
    // do not count.
    const auto across = std::count_if(jumped.begin(), jumped.end(), [](float z) { return z > 10.0f && z < 500.0f; });
    EXPECT_EQ(across, 0) << "an emitter put elsewhere leaves nothing on the way";
}

} // namespace
} // namespace skid

namespace skid {
namespace {

// A texture painted by code is painted once, when something first reads it, and then behaves
// like any other; replacing the image drops a painter that never ran.
TEST(Texture, PainterRunsOnceOnFirstReadAndGivesWayToNewPixels) {
    // Declared before the texture, so it outlives the painters that hold a reference to it.
    int painted = 0;
    Texture t;
    t.setPixelSource(2, 1, [&painted] {
        ++painted;
        return std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255};
    });
    const uint64_t version = t.version();
    // The size is known from setPixelSource, so asking for it does not run the painter.
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(painted, 0) << "nothing read yet";
    // This first read paints; the second pixel's bytes 0, 0, 255, 255 come back as 0 to 1 values.
    EXPECT_EQ(t.pixel(1, 0), Vec4(0, 0, 1, 1));
    EXPECT_EQ(t.pixels().size(), 8u);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(t.version(), version) << "painting is not a change of image";
    t.releasePixels();  // as the renderer does once they are on the GPU
    EXPECT_EQ(t.pixel(1, 0), Vec4(0, 0, 1, 1)) << "painted again when read";
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(t.version(), version);
    // The painter could not bring this green pixel back, so the release after it must keep the
    // bytes.
    t.setPixel(0, 0, Vec4(0, 1, 0, 1));
    t.releasePixels();
    EXPECT_EQ(t.pixel(0, 0), Vec4(0, 1, 0, 1)) << "an image changed since it was painted is kept";

    t.setPixelSource(1, 1, [&painted] {
        ++painted;
        // A 1 x 1 image needs four bytes. This run brings the count to 3, where it must stay to
        // the end.
        return std::vector<uint8_t>{};  // too short: filled up with transparent black
    });
    EXPECT_EQ(t.pixel(0, 0), Vec4(0.0f));
    t.setPixelSource(1, 1, [&painted] {
        ++painted;
        return std::vector<uint8_t>(4, 9);
    });
    t.setPixels(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(t.pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(painted, 3) << "the last painter was replaced before it ran";
}

} // namespace
} // namespace skid
