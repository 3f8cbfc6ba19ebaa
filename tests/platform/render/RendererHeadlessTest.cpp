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

class Headless : public ::testing::Test {
protected:
    Headless() {
        RendererSettings s;
        s.mode = RenderMode::Headless;
        s.window.width = 320;
        s.window.height = 200;
        renderer = &engine.addSystem<Renderer>(s);
        EXPECT_TRUE(renderer->start().ok());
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
    EXPECT_EQ(renderer->width(), 320);
    EXPECT_EQ(renderer->height(), 200);
    EXPECT_FLOAT_EQ(light.intensity, 0.25f);
    EXPECT_EQ(Renderer::mainCamera(engine), engine.findFirst<Camera>());
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(renderer->readPixels(px, w, h));
    const Status shot = renderer->saveScreenshot("out/frame.png");
    EXPECT_NE(shot.error.find("out/frame.png"), std::string::npos);
}

TEST_F(Headless, MainCameraPrefersTheTaggedOne) {
    GameObject& tagged = engine.createObject("RaceCamera");
    tagged.setTag("MainCamera");
    Camera& race = tagged.addComponent<Camera>();
    engine.run(1);
    EXPECT_EQ(Renderer::mainCamera(engine), &race);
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
    EXPECT_NEAR(ps.particleCount(), 15, 1);
    const Mesh& m = *ps.mesh();
    ASSERT_EQ(m.vertexCount(), static_cast<size_t>(ps.particleCount()) * 4);
    EXPECT_TRUE(m.valid());
    float youngest = 0.0f, oldest = 1.0f;
    for (size_t i = 0; i < m.colors().size(); i += 4) {
        youngest = std::max(youngest, m.colors()[i].a);
        oldest = std::min(oldest, m.colors()[i].a);
    }
    EXPECT_GT(youngest, oldest) << "alpha fades with age";
    EXPECT_LE(youngest, ps.startColor.a + 1e-6f);
    ASSERT_NE(smoke.getComponent<MeshRenderer>(), nullptr);
    EXPECT_TRUE(smoke.getComponent<MeshRenderer>()->material->vertexAlphaBlend);

    ps.emitting = false;
    engine.run(70, 1.0f / 60.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_EQ(ps.mesh()->vertexCount(), 0u);
    ps.maxParticles = 5;
    ps.emit(20);
    EXPECT_EQ(ps.particleCount(), 5);
}

} // namespace
} // namespace skid

namespace skid {
namespace {

// A texture painted by code is painted once, when something first reads it, and then behaves
// like any other; replacing the image drops a painter that never ran.
TEST(Texture, PainterRunsOnceOnFirstReadAndGivesWayToNewPixels) {
    int painted = 0;
    Texture t;
    t.setPixelSource(2, 1, [&painted] {
        ++painted;
        return std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255};
    });
    const uint64_t version = t.version();
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(painted, 0) << "nothing read yet";
    EXPECT_EQ(t.pixel(1, 0), Vec4(0, 0, 1, 1));
    EXPECT_EQ(t.pixels().size(), 8u);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(t.version(), version) << "painting is not a change of image";
    t.releasePixels();  // as the renderer does once they are on the GPU
    EXPECT_EQ(t.pixel(1, 0), Vec4(0, 0, 1, 1)) << "painted again when read";
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(t.version(), version);
    t.setPixel(0, 0, Vec4(0, 1, 0, 1));
    t.releasePixels();
    EXPECT_EQ(t.pixel(0, 0), Vec4(0, 1, 0, 1)) << "an image changed since it was painted is kept";

    t.setPixelSource(1, 1, [&painted] {
        ++painted;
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
