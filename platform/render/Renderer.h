#pragma once
// The forward renderer, driven by the loop after late per-frame work: shadow map from the
// sun, sky, opaque meshes, vertex-alpha meshes back to front, the camera's post effects,
// then overlays (the UI) and present. In a window the 3D scene is drawn into a target of its
// own (at the preset's scale), copied into the window's buffer (which has no depth) and the
// UI drawn over it there; offscreen the frame goes into an image kept for read-back. Headless it opens nothing
// and draws nothing, so the same scene runs on a machine without a display.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/GraphicsPreset.h"
#include "platform/render/PassTimer.h"
#include "platform/render/RenderMode.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Status.h"
#include "platform/render/Window.h"

namespace skid {

class Camera;
class GlProgram;
class GlResources;
struct RenderDraw;
class SpriteBatch;
class Renderer;

// Something drawn over the finished 3D frame, in pixels (the UI system).
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void drawOverlay(Renderer& renderer, SpriteBatch& batch, int width, int height) = 0;
};

struct RendererSettings {
    RenderMode mode = RenderMode::Windowed;
    WindowSettings window;
    std::optional<GraphicsQuality> quality;  // none: picked from the GL renderer string
    // Headless: whether effects that only a screen shows (particles) still run. Tests read
    // them; the app's headless race has nobody to look, and turns this off.
    bool unseenEffectsRun = true;
};

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int lights = 0;
    int scenePrograms = 0;  // scene shader variants built so far; the driver keeps every one
};

class Renderer : public EngineSystem {
public:
    explicit Renderer(RendererSettings settings = {});
    ~Renderer() override;

    // Opens the window and builds the shaders. Headless: nothing to open, always succeeds.
    Status start();
    RenderMode mode() const { return settings_.mode; }
    bool hasGl() const { return gl_ != nullptr; }
    bool effectsRun() const { return gl_ != nullptr || settings_.unseenEffectsRun; }

    RenderSettings& scene() { return scene_; }
    const GraphicsPreset& preset() const { return preset_; }
    void setPreset(const GraphicsPreset& p);
    const std::string& glRendererName() const { return glRenderer_; }

    // Frame size in pixels (the window's drawable, or the configured size headless).
    int width() const;
    int height() const;
    Window* window() { return window_.get(); }

    void addOverlay(RenderOverlay* overlay);
    void removeOverlay(RenderOverlay* overlay);

    void endFrame(Engine& engine) override;
    void sceneUnloaded(Engine& engine) override;
    // Draws one frame now (endFrame does this).
    void render(Engine& engine);
    // The last drawn frame, RGBA, top row first. False without GL or before the first frame.
    // In a window the frame is drawn again offscreen from the current state to be read.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // Waits until the GPU has finished every frame sent (benchmarks; software GL draws late).
    void finish();
    // Writes the last frame as PNG.
    Status saveScreenshot(const std::string& path);
    const FrameStats& stats() const { return stats_; }
    // Times every pass of the frames from now on (benchmarks): GPU timer queries on desktop GL,
    // CPU fences on GL ES and on software rasterisers. Without GL there is nothing to time.
    void timePasses(bool on);
    // The passes of the latest frame timed; all 0 until one is in.
    PassTimer::Times passTimes() const;
    // The camera the renderer draws from this frame, if any.
    static Camera* mainCamera(Engine& engine);

private:
    struct Gl;
    struct Frame;
    void handleShortcuts(Engine& engine);
    void drawScene(Frame& f);
    void collectDraws(Frame& f);
    void shadowPass(Frame& f);
    bool chooseScenePrograms(Frame& f);
    // Shadow-map samples a pixel takes: the low preset's four, the others' five.
    int shadowTaps() const { return preset_.quality == GraphicsQuality::Low ? 4 : 5; }
    void frameUniforms(const Frame& f, GlProgram& program);
    void drawList(const Frame& f, const std::vector<RenderDraw>& list);
    void skyPass(const Frame& f);
    void postPass(const Frame& f);
    void drawFrame(Engine& engine, bool toWindow);
    void drawOverlays(unsigned target, int width, int height);
    void present(bool toWindow);

    RendererSettings settings_;
    RenderSettings scene_;
    GraphicsPreset preset_;
    std::string glRenderer_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Gl> gl_;
    std::vector<RenderOverlay*> overlays_;
    FrameStats stats_;
    uint64_t frames_ = 0;
    Engine* engine_ = nullptr;  // of the last frame drawn, to draw it again for a read-back
};

} // namespace skid
