// Offscreen pictures of the effects on the fixture bike: a handbrake slide leaving skid
// marks and dust, and the boost exhaust. Needs a display (run under xvfb-run); skips without.
// The images are written to the build folder for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tests/platform/render/RenderTestScene.h"
#include "tests/support/BikeFixture.h"
#include "tests/vehicle/effects/EffectsRig.h"
#include "vehicle/BikeEffectsKit.h"
#include "vehicle/Skidmarks.h"

namespace skid {
namespace {

namespace fs = std::filesystem;

class EffectsScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        RendererSettings s;
        s.mode = RenderMode::Offscreen;
        s.window.width = 960;
        s.window.height = 540;
        renderer = &f.engine.addSystem<Renderer>(s);
        const Status st = renderer->start();
        if (!st.ok()) GTEST_SKIP() << "no display for offscreen rendering: " << st.error;
        buildView();
        BikeEffectsKit::equip(f.parts, test::quietBank(), test::testKit());
        marks = &f.engine.createObject("Skidmarks").addComponent<Skidmarks>();
        f.engine.flushLifecycle();
        fs::create_directories(SKID_EFFECTS_SHOT_DIR);
    }

    void buildView() {
        Engine& e = f.engine;
        testscene::part(e, "GroundView", nullptr, MeshBuilder::plane(600.0f, 600.0f, 60.0f),
                        testscene::material({0.42f, 0.43f, 0.45f, 1.0f}, 0.05f), Vec3(0.0f, 0.0f, -4700.0f));
        GameObject& sun = e.createObject("Sun");
        sun.transform().setRotation(euler(50, 30, 0));
        Light& l = sun.addComponent<Light>();
        l.type = LightType::Directional;
        l.color = {1.0f, 0.95f, 0.85f};
        // The primitive bike of the render tests, riding on the physics bike.
        GameObject& look = testscene::bike(e);
        look.transform().setParent(&f.parts.root->transform(), false);
        look.transform().setLocalPosition(Vec3(0.0f, -test::kBikeRestHeight, 0.0f));
        if (GameObject* smoke = e.find("TyreSmoke")) smoke->getComponent<ParticleSystem>()->emitting = false;
        GameObject& cam = e.createObject("Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
    }

    // Keeps the camera at `offset` from the bike (world axes), looking at it.
    void frame(const Vec3& offset) {
        const Vec3 p = f.position() + f.body().velocity() * test::kStep;  // where it is drawn
        camera->transform().setPosition(p + offset);
        camera->transform().lookAt(p + Vec3(0.0f, 0.3f, 0.0f));
        f.step();
    }

    test::BikeFixture f{Vec3(0.0f, 0.0f, -4800.0f), 0.0f, test::sportBike(), 0.1f};
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    Skidmarks* marks = nullptr;
};

TEST_F(EffectsScreenshot, HandbrakeSlideWithMarksAndDust) {
    f.throttle(1.0f);
    for (int i = 0; i < 100; ++i) frame(Vec3(4.0f, 2.5f, -7.0f));
    f.steer(1.0f);
    f.handbrake(true);
    for (int i = 0; i < 70; ++i) {
        // Pushed sideways all along (a rival leaning on it): the tyres slide.
        f.body().setVelocity(f.body().velocity() + f.parts.root->transform().right() * 0.6f);
        frame(Vec3(-4.0f, 2.5f, 1.5f));
    }
    GameObject* dust = f.bike().Particle[BikeControl::kRear];
    ASSERT_NE(dust, nullptr);
    EXPECT_GT(dust->getComponentInChildren<ParticleSystem>()->particleCount(), 0);
    EXPECT_GT(marks->mesh()->vertexCount(), 0u);
    const std::string out = std::string(SKID_EFFECTS_SHOT_DIR) + "/handbrake-slide.png";
    ASSERT_TRUE(renderer->saveScreenshot(out).ok()) << out;
    std::printf("screenshot: %s\n", out.c_str());
}

TEST_F(EffectsScreenshot, BoostExhaust) {
    f.throttle(1.0f);
    // Boost as soon as it is allowed (speed 50 in second gear), while the trail is still short.
    for (int i = 0; i < 400 && !(f.speed() > 52.0f && f.bike().currentGear >= 2); ++i) frame(Vec3(2.0f, 1.5f, -5.0f));
    f.boost(true);
    for (int i = 0; i < 25; ++i) frame(Vec3(4.0f, 1.2f, 1.0f));  // from the side: the trail behind
    EXPECT_GT(f.bike().bikeParticles.shiftParticle1->particleCount(), 0);
    EXPECT_TRUE(f.bike().bikeSounds.nitro->isPlaying());
    const std::string out = std::string(SKID_EFFECTS_SHOT_DIR) + "/boost-exhaust.png";
    ASSERT_TRUE(renderer->saveScreenshot(out).ok()) << out;
    std::printf("screenshot: %s\n", out.c_str());
}

} // namespace
} // namespace skid
