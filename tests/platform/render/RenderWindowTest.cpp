// A visible window under a real (possibly virtual) display. Frames go straight into the
// window's own buffer there, so what the player sees must be the same picture the offscreen
// path draws, and a read-back (screenshots) must still work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/Renderer.h"
#include "tests/platform/render/RenderTestScene.h"

// Last: Xlib's macros would rename the game's own types.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status

namespace skid {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// What the display shows in the window, RGBA, top row first; empty off X11.
std::vector<uint8_t> windowPixels(const Window& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window.handle(), &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint8_t> out(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            uint8_t* o = &out[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
            o[0] = static_cast<uint8_t>((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
            o[1] = static_cast<uint8_t>((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
            o[2] = static_cast<uint8_t>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
            o[3] = 255;
        }
    XDestroyImage(image);
    return out;
}

double meanColourDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) sum += std::abs(int(a[i + c]) - int(b[i + c]));
    return sum / static_cast<double>(a.size() / 4 * 3);
}

int distinctColours(const std::vector<uint8_t>& px) {
    std::vector<bool> seen(1 << 15, false);
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        const size_t key = size_t(px[i] >> 3) << 10 | size_t(px[i + 1] >> 3) << 5 | size_t(px[i + 2] >> 3);
        if (!seen[key]) ++n;
        seen[key] = true;
    }
    return n;
}

struct WindowCase {
    const char* name;
    GraphicsQuality quality;  // High: the scene goes straight to the window; Low: scaled up into it
    bool grayscale;           // a post effect: drawn from its own image into the window
};

// One case at a time in one process: windows of tests running side by side on the same
// display would cover each other.
TEST(WindowRender, ShowsTheSamePictureAsTheReadBack) {
    const std::vector<WindowCase> cases = {
        {"high", GraphicsQuality::High, false},
        {"low", GraphicsQuality::Low, false},
        {"high, grayscale", GraphicsQuality::High, true},
        {"low, grayscale", GraphicsQuality::Low, true},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        RendererSettings s;
        s.mode = RenderMode::Windowed;
        s.window.width = kWidth;
        s.window.height = kHeight;
        s.window.resizable = false;
        s.window.vsync = false;
        s.quality = c.quality;
        Renderer& renderer = engine.addSystem<Renderer>(s);
        if (const Status st = renderer.start(); !st.ok()) GTEST_SKIP() << "no display for a window: " << st.error;
        if (renderer.width() != kWidth || renderer.height() != kHeight) GTEST_SKIP() << "the window was resized";
        testscene::build(engine);
        engine.flushLifecycle();
        Camera* camera = Renderer::mainCamera(engine);
        ASSERT_NE(camera, nullptr);
        camera->post.grayscale = c.grayscale;
        engine.run(3);

        const std::vector<uint8_t> shown = windowPixels(*renderer.window());
        if (shown.empty()) GTEST_SKIP() << "the window is not on an X11 display";
        std::vector<uint8_t> read;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.readPixels(read, w, h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        const int minColours = c.grayscale ? 20 : 100;
        EXPECT_GT(distinctColours(shown), minColours) << "a flat or blank window";
        EXPECT_LT(meanColourDifference(shown, read), 1.0);
        // Reading did not disturb the window: the next frame is shown as before.
        engine.run(1);
        EXPECT_GT(distinctColours(windowPixels(*renderer.window())), minColours);
    }
}

} // namespace
} // namespace skid
