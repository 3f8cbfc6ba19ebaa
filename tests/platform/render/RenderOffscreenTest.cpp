// Renders the test scene into an image under a real (possibly virtual) display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/Renderer.h"
#include "tests/platform/render/RenderTestScene.h"
#include "tests/support/TempFolder.h"

namespace skid {
namespace {

struct ImageFacts {
    double distinctColours = 0;
    Vec3 meanTop{0.0f}, meanBottom{0.0f};
};

ImageFacts inspect(const std::vector<uint8_t>& px, int w, int h) {
    ImageFacts f;
    std::vector<bool> seen(1 << 15, false);
    int distinct = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            const int key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
            if (!seen[static_cast<size_t>(key)]) {
                seen[static_cast<size_t>(key)] = true;
                ++distinct;
            }
            const Vec3 c(px[i], px[i + 1], px[i + 2]);
            if (y < h / 5) f.meanTop += c;
            if (y >= h * 4 / 5) f.meanBottom += c;
        }
    const float band = static_cast<float>(w * (h / 5));
    f.meanTop /= band;
    f.meanBottom /= band;
    f.distinctColours = distinct;
    return f;
}

// Every test runs on a desktop GL 3.3 context and on a GL ES 3.0 one, so a shader that
// only one of them accepts fails here rather than on a phone.
class OffscreenRender : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        RendererSettings s;
        s.mode = RenderMode::Offscreen;
        s.window.width = 640;
        s.window.height = 360;
        s.window.preferGles = GetParam();
        renderer = &engine.addSystem<Renderer>(s);
        const Status st = renderer->start();
        if (!st.ok()) GTEST_SKIP() << "no display for offscreen rendering: " << st.error;
        if (renderer->window()->isGles() != GetParam()) GTEST_SKIP() << "this context kind is not available";
    }
    // A camera looking down +z at nothing but black.
    void blackBackdrop() {
        GameObject& cam = engine.createObject("Camera");
        cam.addComponent<Camera>().drawSky = false;
        cam.getComponent<Camera>()->clearColor = {0, 0, 0, 1};
    }
    Vec3 centrePixel() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        renderer->readPixels(px, w, h);
        const size_t i = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
        return Vec3(px[i], px[i + 1], px[i + 2]);
    }
    Engine engine;
    Renderer* renderer = nullptr;
};

TEST_P(OffscreenRender, SceneHasSkyAboveGroundAndDetail) {
    testscene::build(engine);
    engine.run(30);  // half a second: the tyre smoke has built up
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readPixels(px, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    const ImageFacts f = inspect(px, w, h);
    EXPECT_GT(f.distinctColours, 200) << "a flat or blank frame";
    EXPECT_GT(f.meanTop.b, f.meanTop.r) << "sky should be blue at the top";
    EXPECT_LT(f.meanBottom.b, f.meanTop.b) << "ground and road below";
    EXPECT_GT(renderer->stats().drawCalls, 20);
    if (const char* out = std::getenv("SKID_RENDER_SHOT"); out && !GetParam()) {
        EXPECT_TRUE(renderer->saveScreenshot(out).ok());
    }
    // A folder of its own: the GL and GLES runs of this test may run side by side.
    const test::TempFolder dir;
    const auto shot = dir / "shot.png";
    ASSERT_TRUE(renderer->saveScreenshot(shot.string()).ok());
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST_P(OffscreenRender, PostEffectsChangeTheImageAtRunTime) {
    testscene::build(engine);
    engine.run(1);
    std::vector<uint8_t> plain, gray;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readPixels(plain, w, h));
    Renderer::mainCamera(engine)->post.grayscale = true;
    engine.run(1);
    ASSERT_TRUE(renderer->readPixels(gray, w, h));
    int coloured = 0;
    for (size_t i = 0; i < gray.size(); i += 4)
        if (std::abs(gray[i] - gray[i + 2]) > 2) ++coloured;
    EXPECT_EQ(coloured, 0);
    EXPECT_NE(plain, gray);
}

TEST_P(OffscreenRender, DynamicMeshIsUploadedAgainWhenChanged) {
    blackBackdrop();
    auto mat = std::make_shared<Material>();
    mat->lit = false;
    auto mesh = std::make_shared<Mesh>(MeshBuilder::plane(1, 1));
    GameObject& quad = engine.createObject("Quad");
    quad.transform().setPosition({0, 0, 3});
    quad.transform().setRotation(euler(-90, 0, 0));  // face the camera
    quad.addComponent<MeshRenderer>(mesh, mat);
    engine.run(1);
    EXPECT_GT(centrePixel().r, 200.0f) << "the quad faces the camera and is drawn white";
    mesh->setColors(std::vector<Vec4>(mesh->vertexCount(), Vec4(1, 0, 0, 1)));
    engine.run(1);
    const Vec3 c = centrePixel();
    EXPECT_GT(c.r, 200.0f);
    EXPECT_LT(c.g, 30.0f);
}

// Each mesh goes to the GPU in its leanest form: colours in bytes or, when brighter than
// white, in halves; 16-bit indices or 32-bit ones past 65536 vertices; with or without uvs.
// All of them draw the same colour, and a mesh that let its arrays go is still drawn after
// long out of sight (its GPU copy could not be made again).
TEST_P(OffscreenRender, PackedMeshesDrawTheirColoursAndOutliveTimeOutOfSight) {
    blackBackdrop();
    const Vec4 colour(0.4f, 0.6f, 0.2f, 1.0f);
    struct Case {
        const char* name;
        float brightness;  // the vertices' colour over the material's
        size_t padding;    // vertices no triangle uses
        bool uvs;
    };
    const Case cases[] = {{"byte colours", 1.0f, 0, true},
                          {"half colours", 2.0f, 0, true},
                          {"32-bit indices", 1.0f, 70000, true},
                          {"no uvs", 1.0f, 0, false}};
    for (const Case& c : cases) {
        const Mesh plane = MeshBuilder::plane(1, 1);
        std::vector<Vec3> positions = plane.positions(), normals = plane.normals();
        positions.resize(positions.size() + c.padding, Vec3(0.0f));
        normals.resize(positions.size(), Vec3(0, 1, 0));
        std::vector<Vec2> uvs;
        if (c.uvs) uvs.resize(positions.size(), Vec2(0.5f));
        std::vector<Vec4> colours(positions.size(), colour * Vec4(Vec3(c.brightness), 1.0f));
        auto mesh = std::make_shared<Mesh>();
        mesh->assign(std::move(positions), std::move(normals), {}, std::move(colours), std::move(uvs),
                     plane.triangles());
        mesh->releaseAfterUpload = true;
        auto mat = std::make_shared<Material>();
        mat->lit = false;
        mat->color = Vec4(Vec3(1.0f / c.brightness), 1.0f);
        GameObject& quad = engine.createObject("Quad");
        quad.transform().setPosition({0, 0, 3});
        quad.transform().setRotation(euler(-90, 0, 0));  // face the camera
        quad.addComponent<MeshRenderer>(mesh, mat);
        engine.run(1);
        const Vec3 drawn = centrePixel();
        EXPECT_NEAR(drawn.r, 102.0f, 3.0f) << c.name;
        EXPECT_NEAR(drawn.g, 153.0f, 3.0f) << c.name;
        EXPECT_NEAR(drawn.b, 51.0f, 3.0f) << c.name;
        EXPECT_TRUE(mesh->released()) << c.name;
        EXPECT_TRUE(mesh->positions().empty()) << c.name;
        quad.setActive(false);
        engine.run(200);
        quad.setActive(true);
        engine.run(1);
        EXPECT_EQ(centrePixel(), drawn) << c.name << ": drawn again after 200 frames out of sight";
        engine.destroy(quad);
        engine.run(1);
    }
}

// A one-channel texture seen from far enough that smaller mip levels are sampled: every
// level must be in level 0's format, or the texture is incomplete and draws as nothing.
TEST_P(OffscreenRender, OneChannelTexturesKeepTheirMipLevelsWhole) {
    blackBackdrop();
    auto texture = std::make_shared<Texture>(512, 512, Vec4(1.0f));
    texture->whiteWithAlpha = true;
    ASSERT_TRUE(texture->mipmaps);
    auto mat = std::make_shared<Material>();
    mat->lit = false;
    mat->color = Vec4(0.4f, 0.6f, 0.2f, 1.0f);
    mat->texture = texture;
    GameObject& quad = engine.createObject("Quad");
    quad.transform().setPosition({0, 0, 3});
    quad.transform().setRotation(euler(-90, 0, 0));  // face the camera
    quad.addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::plane(0.5f, 0.5f)), mat);
    engine.run(1);
    const Vec3 drawn = centrePixel();
    EXPECT_NEAR(drawn.r, 102.0f, 3.0f);
    EXPECT_NEAR(drawn.g, 153.0f, 3.0f);
    EXPECT_NEAR(drawn.b, 51.0f, 3.0f);
}

// Two red lamps just above the ground under a noon sun, one in the shadow of a roof and one in
// the open: how much redder the ground under each is than with the lamps off.
TEST_P(OffscreenRender, LampsShowInShadeAndAreLostInSunlight) {
    GameObject& cam = engine.createObject("Camera");
    Camera& camera = cam.addComponent<Camera>();
    cam.transform().setPosition({0, 6, -8});
    cam.transform().lookAt({0, 0, 0});
    GameObject& sun = engine.createObject("Sun");
    sun.transform().setRotation(euler(90, 0, 0));  // straight down
    Light& s = sun.addComponent<Light>();
    s.type = LightType::Directional;
    auto grey = std::make_shared<Material>();
    grey->color = {0.5f, 0.5f, 0.5f, 1};
    engine.createObject("Ground").addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::plane(30, 30)), grey);
    GameObject& roof = engine.createObject("Roof");
    roof.transform().setPosition({4, 3, 0.5f});
    roof.addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::box({3, 0.2f, 2})), grey);
    std::vector<Light*> lamps;
    for (const float x : {4.0f, -4.0f}) {
        GameObject& o = engine.createObject("Lamp");
        o.transform().setPosition({x, 0.4f, 0});
        Light& l = o.addComponent<Light>();
        l.color = {1, 0, 0};
        l.range = 2.0f;
        lamps.push_back(&l);
    }
    const auto redness = [&](const Vec3& at) {
        engine.run(1);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->readPixels(px, w, h));
        const Vec4 clip = camera.projectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * camera.viewMatrix() *
                          Vec4(at, 1.0f);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(w));
        const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(h));
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return static_cast<float>(px[i]) - static_cast<float>(px[i + 1]);
    };
    const Vec3 shaded(4, 0, 0), sunlit(-4, 0, 0);
    for (Light* l : lamps) l->intensity = 0.0f;
    const float shadedOff = redness(shaded), sunlitOff = redness(sunlit);
    for (Light* l : lamps) l->intensity = 1.0f;
    renderer->scene().sunOutshinesLamps = 4.0f;
    EXPECT_GT(redness(shaded) - shadedOff, 40.0f) << "a lamp in shade lights the ground";
    EXPECT_LT(redness(sunlit) - sunlitOff, 6.0f) << "a lamp in the sun is lost in it";
    renderer->scene().sunOutshinesLamps = 0.0f;
    EXPECT_GT(redness(sunlit) - sunlitOff, 40.0f) << "unless the scene lets lamps light sunlit ground";
}

// A small offscreen renderer on one preset; without a display it has no GL.
Renderer& tinyRenderer(Engine& engine, GraphicsQuality quality) {
    RendererSettings s;
    s.mode = RenderMode::Offscreen;
    s.window.width = 160;
    s.window.height = 90;
    s.quality = quality;
    Renderer& renderer = engine.addSystem<Renderer>(s);
    (void)renderer.start();
    return renderer;
}

// Every scene program the driver links stays in memory, so a frame builds only the variants
// it draws (textured and plain, here without lamps or shadow), on top of the three that start()
// checks for this preset; none for the other presets' lighting, none as an unused stand-in.
TEST(OffscreenPrograms, AFrameBuildsOnlyTheVariantsItDraws) {
    for (const GraphicsQuality quality : {GraphicsQuality::Low, GraphicsQuality::High}) {
        Engine engine;
        Renderer& renderer = tinyRenderer(engine, quality);
        if (!renderer.hasGl()) GTEST_SKIP() << "no display";
        engine.createObject("Camera").addComponent<Camera>();
        engine.createObject("Ground").addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::plane(20, 20)),
                                                                 std::make_shared<Material>());
        engine.run(1);
        const int afterOne = renderer.stats().scenePrograms;
        EXPECT_LE(afterOne, 3 + 2) << toString(quality);
        engine.run(20);
        EXPECT_EQ(renderer.stats().scenePrograms, afterOne) << toString(quality) << ": built again later";
    }
}

// Software GL pays for each light on every pixel it reaches, so the low preset lights a
// bike's pair of brake lights as one; lights further apart, or any pair in the high preset,
// stay separate.
TEST(OffscreenLights, LowPresetMergesOnlyNearlyCoincidingLights) {
    struct Case {
        GraphicsQuality quality;
        float apart;  // metres between the two lights
        int expectedLights;
    };
    const std::vector<Case> cases = {
        {GraphicsQuality::Low, 0.16f, 1},
        {GraphicsQuality::Low, 2.0f, 2},
        {GraphicsQuality::High, 0.16f, 2},
    };
    for (const Case& c : cases) {
        Engine engine;
        Renderer& renderer = tinyRenderer(engine, c.quality);
        if (!renderer.hasGl()) GTEST_SKIP() << "no display";
        GameObject& cam = engine.createObject("Camera");
        cam.addComponent<Camera>();
        cam.transform().setPosition({0, 1, -3});
        for (const float x : {-c.apart / 2, c.apart / 2}) {
            GameObject& o = engine.createObject("BrakeLight");
            o.transform().setPosition({x, 0.5f, 0});
            Light& l = o.addComponent<Light>();
            l.color = {1, 0.1f, 0.05f};
            l.range = 4.0f;
        }
        engine.createObject("Ground").addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::plane(20, 20)),
                                                                 std::make_shared<Material>());
        engine.run(1);
        EXPECT_EQ(renderer.stats().lights, c.expectedLights)
            << toString(c.quality) << ", " << c.apart << " m apart";
    }
}

// The low preset brings the fog in and draws nothing wholly past its end (the far land and
// props, which software GL pays for by the vertex); a mesh that reaches inside it, and every
// mesh on the other presets, is still drawn.
TEST(OffscreenFog, LowPresetLeavesOutOnlyWhatLiesWhollyPastItsFog) {
    struct Case {
        GraphicsQuality quality;
        float distance;  // m from the camera to the crate's centre
        float size;      // m across
        bool drawn;
    };
    // The scene's fog ends at 400 m.
    const float lowEnd = 400.0f * GraphicsPreset::forQuality(GraphicsQuality::Low).fogScale;
    const std::vector<Case> cases = {
        {GraphicsQuality::Low, lowEnd - 20.0f, 4.0f, true},
        {GraphicsQuality::Low, lowEnd + 20.0f, 4.0f, false},
        {GraphicsQuality::Low, lowEnd + 20.0f, 60.0f, true},
        {GraphicsQuality::High, lowEnd + 20.0f, 4.0f, true},
    };
    for (const Case& c : cases) {
        Engine engine;
        Renderer& renderer = tinyRenderer(engine, c.quality);
        if (!renderer.hasGl()) GTEST_SKIP() << "no display";
        renderer.scene().fog = true;
        renderer.scene().fogStart = 100.0f;
        renderer.scene().fogEnd = 400.0f;
        GameObject& cam = engine.createObject("Camera");
        cam.addComponent<Camera>().drawSky = false;
        GameObject& crate = engine.createObject("Crate");
        crate.addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::box(Vec3(c.size))), std::make_shared<Material>());
        crate.transform().setPosition({0, 0, c.distance});
        engine.run(1);
        EXPECT_EQ(renderer.stats().drawCalls, c.drawn ? 1 : 0)
            << toString(c.quality) << ", " << c.size << " m crate " << c.distance << " m away";
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, OffscreenRender, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "GLES3" : "GL33"; });

} // namespace
} // namespace skid
