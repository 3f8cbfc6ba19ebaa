// The UI drawn over a frame: an image where its rectangle is, and text that leaves ink.
#include <gtest/gtest.h>

#include <utility>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "tests/support/TestAssets.h"
#include "tests/platform/render/OffscreenRenderer.h"

namespace skid {
namespace {

TEST(UiOffscreen, ImageAndTextAppearWhereLaidOut) {
    Engine engine;
    Status started;
    Renderer& renderer = test::addOffscreenRenderer(engine, 640, 360, started);
    if (!started.ok()) GTEST_SKIP() << "no display: " << started.error;
    UiSystem& ui = engine.addSystem<UiSystem>();
    ASSERT_TRUE(ui.loadFonts(test::fontDir()).ok());

    GameObject& cam = engine.createObject("Camera");
    Camera& c = cam.addComponent<Camera>();
    c.drawSky = false;
    c.clearColor = {0, 0, 0, 1};
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& box = engine.createObject("Box", &canvas.transform());
    UiRect& br = box.addComponent<UiRect>();
    br.anchorMin = br.anchorMax = br.pivot = Vec2(0, 0);  // bottom left, 200 x 100 units
    br.sizeDelta = {200, 100};
    UiImage& img = box.addComponent<UiImage>();
    img.color = {0, 1, 0, 1};
    img.fillMethod = FillMethod::Horizontal;
    img.fillAmount = 0.5f;
    GameObject& label = engine.createObject("Label", &canvas.transform());
    UiRect& lr = label.addComponent<UiRect>();
    lr.sizeDelta = {600, 120};
    UiText& t = label.addComponent<UiText>();
    t.text = "188 km/h";
    t.fontSize = 96;
    t.color = {1, 1, 1, 1};
    t.bold = true;
    engine.run(2);

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.readPixels(px, w, h));
    auto at = [&](int x, int y) {  // top-left origin
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return Vec3(px[i], px[i + 1], px[i + 2]);
    };
    // Scale 0.5 at 640 x 360: the box covers x 0 ... 100, y 310 ... 360 pixels, half filled.
    EXPECT_GT(at(25, 340).g, 200.0f);
    EXPECT_LT(at(75, 340).g, 20.0f) << "beyond the fill";
    int ink = 0;
    for (int y = 150; y < 210; ++y)
        for (int x = 150; x < 490; ++x) ink += at(x, y).r > 200.0f;
    EXPECT_GT(ink, 800) << "text drawn across the middle";
    EXPECT_LT(ink, 340 * 60 / 2) << "glyphs, not a block";
    if (const char* out = std::getenv("SKID_UI_SHOT")) {
        EXPECT_TRUE(renderer.saveScreenshot(out).ok());
    }
}

// A screen closed by the frame's own work (an ad's overlay ending, a toast going) is freed
// before the frame is drawn: the draw must not use what the frame's start laid out.
TEST(UiOffscreen, AWidgetRemovedDuringTheFrameIsNotDrawn) {
    struct Remover : Component {
        GameObject* target = nullptr;
        void update() override {
            if (target) engine().destroy(*std::exchange(target, nullptr));
        }
    };
    Engine engine;
    Status started;
    Renderer& renderer = test::addOffscreenRenderer(engine, 320, 180, started);
    if (!started.ok()) GTEST_SKIP() << "no display: " << started.error;
    engine.addSystem<UiSystem>();
    Camera& c = engine.createObject("Camera").addComponent<Camera>();
    c.drawSky = false;
    c.clearColor = {0, 0, 0, 1};
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& box = engine.createObject("Box", &canvas.transform());
    box.addComponent<UiRect>().sizeDelta = {2000, 2000};
    box.addComponent<UiImage>().color = {0, 1, 0, 1};
    engine.run(2);
    Remover& remover = engine.createObject("Remover").addComponent<Remover>();
    remover.target = &box;
    engine.run(2);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.readPixels(px, w, h));
    EXPECT_LT(px[(static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4 + 1], 20)
        << "the removed box is not drawn";
}

// A group fades what is under it, a group inside it fades further, and a group at zero hides
// its text as well as its pictures.
TEST(UiOffscreen, GroupsFadeEverythingUnderThem) {
    Engine engine;
    Status started;
    Renderer& renderer = test::addOffscreenRenderer(engine, 320, 180, started);
    if (!started.ok()) GTEST_SKIP() << "no display: " << started.error;
    UiSystem& ui = engine.addSystem<UiSystem>();
    ASSERT_TRUE(ui.loadFonts(test::fontDir()).ok());
    Camera& c = engine.createObject("Camera").addComponent<Camera>();
    c.drawSky = false;
    c.clearColor = {0, 0, 0, 1};
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    // Three green columns side by side: plain, under a half group, under a half group in a half group.
    auto column = [&](const char* name, Transform& parent, float x) -> GameObject& {
        GameObject& o = engine.createObject(name, &parent);
        UiRect& r = o.addComponent<UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = Vec2(0, 0);
        r.anchoredPosition = {x, 0};
        r.sizeDelta = {300, 720};
        o.addComponent<UiImage>().color = {0, 1, 0, 1};
        return o;
    };
    column("Plain", canvas.transform(), 0);
    GameObject& half = column("Half", canvas.transform(), 400);
    half.addComponent<UiGroup>().alpha = 0.5f;
    GameObject& quarter = column("Quarter", half.transform(), 400);
    quarter.addComponent<UiGroup>().alpha = 0.5f;
    GameObject& label = engine.createObject("Label", &canvas.transform());
    label.addComponent<UiRect>().sizeDelta = {1280, 200};
    UiText& t = label.addComponent<UiText>();
    t.text = "NOS";
    t.fontSize = 150;
    t.color = {1, 0, 0, 1};
    UiGroup& hidden = label.addComponent<UiGroup>();
    hidden.alpha = 0.0f;
    engine.run(2);

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.readPixels(px, w, h));
    auto at = [&](int x, int y) {  // top-left origin
        return px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 1];
    };
    auto red = [&]() {
        int ink = 0;
        for (size_t i = 0; i < px.size(); i += 4) ink += px[i] > 100;
        return ink;
    };
    // At 320 x 180 a canvas unit is a quarter pixel: the columns start at x 0, 100 and 200.
    EXPECT_GT(at(40, 20), 240);
    EXPECT_NEAR(at(140, 20), 128, 12);
    EXPECT_NEAR(at(240, 20), 64, 12);
    EXPECT_EQ(red(), 0) << "text under a group at zero is not drawn";

    hidden.alpha = 1.0f;
    engine.run(1);
    ASSERT_TRUE(renderer.readPixels(px, w, h));
    EXPECT_GT(red(), 50) << "the same text shows once its group is up";
}

} // namespace
} // namespace skid
