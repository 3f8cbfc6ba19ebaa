#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GlResources.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Shaders.h"
#include "platform/render/SpriteBatch.h"

namespace skid {

// One mesh to draw this frame.
struct RenderDraw {
    const MeshRenderer* renderer;
    const GpuMesh* gpu;
    Mat4 model;
    float distance2;
    Vec3 centre{0.0f};       // bounding sphere in the world
    float radius = 0.0f;
    bool nearLight = false;  // inside the reach of a point or spot light
    bool shadowed = true;    // may lie in the sun's shadow map (else no shadow is sampled)
};

// A point or spot light as the scene shaders take it.
struct LocalLight {
    Vec3 position{0.0f};
    Vec3 radiance{0.0f};  // colour * intensity
    float range = 0.0f;
    bool spot = false;
    Vec3 direction{0.0f, 0.0f, 1.0f};
    float spotAngle = 0.0f;
};

struct RenderLights {
    const Light* sun = nullptr;
    std::vector<LocalLight> local;  // nearest first, at most the preset's maxLights
};

namespace {

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool depthTexture = false;

    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) {
            if (depthTexture) glDeleteTextures(1, &depth);
            else glDeleteRenderbuffers(1, &depth);
        }
        fbo = color = depth = 0;
        width = height = 0;
    }
    void ensure(int w, int h, bool wantDepthTexture) {
        if (fbo && w == width && h == height && wantDepthTexture == depthTexture) return;
        release();
        width = w;
        height = h;
        depthTexture = wantDepthTexture;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (wantDepthTexture) {
            glGenTextures(1, &depth);
            glBindTexture(GL_TEXTURE_2D, depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        } else {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
};

struct ShadowMap {
    GLuint fbo = 0, depth = 0;
    int size = 0;

    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (depth) glDeleteTextures(1, &depth);
        fbo = depth = 0;
        size = 0;
    }
    void ensure(int s) {
        if (fbo && s == size) return;
        release();
        size = s;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
};


bool insideFrustum(const Vec4 planes[6], const Vec3& centre, float radius) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(Vec3(planes[i]), centre) + planes[i].w < -radius) return false;
    return true;
}

void frustumPlanes(const Mat4& m, Vec4 out[6]) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) out[i] = raw[i] / glm::length(Vec3(raw[i]));
}

float maxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

} // namespace

struct Renderer::Gl {
    explicit Gl(bool es) : gles(es), sprites(resources, es) {}
    ~Gl() {
        out.release();
        scaled.release();
        sceneTarget.release();
        shadow.release();
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    }
    bool gles;
    GlResources resources;
    std::map<int, std::unique_ptr<GlProgram>> sceneVariants;
    GlProgram shadowProgram, sky, post;
    Status variantError;

    // The scene program for this many lights, shadow taps, lighting rate and texturing; built
    // on first use.
    GlProgram* scene(int lights, int taps, bool vertexLit, bool textured = true) {
        const int key = lights * 1000 + taps * 100 + (vertexLit ? 10 : 0) + (textured ? 1 : 0);
        auto it = sceneVariants.find(key);
        if (it != sceneVariants.end()) return it->second.get();
        const std::string defines = "#define LIGHTS " + std::to_string(lights) + "\n#define SHADOW_TAPS " +
                                    std::to_string(taps) + "\n#define VERTEX_LIGHTING " + (vertexLit ? "1" : "0") +
                                    "\n#define TEXTURED " + (textured ? "1" : "0") + "\n";
        auto prog = std::make_unique<GlProgram>();
        Status st = prog->build("scene", defines + shaders::kSceneVertex, defines + shaders::kSceneFragment, gles);
        if (!st.ok()) {
            variantError = st;
            prog.reset();
        }
        return sceneVariants.emplace(key, std::move(prog)).first->second.get();
    }
    SpriteBatch sprites;
    GLuint emptyVao = 0;
    // scaled: the 3D image below full size, or any size for the window; sceneTarget: the 3D
    // image before post effects.
    Target out, scaled, sceneTarget;
    ShadowMap shadow;
    bool hasFrame = false;
    bool frameInWindow = false;  // the last frame was drawn into the window, not into out
    std::vector<RenderDraw> opaque, blended;
    PassTimer passes;
};

// Brackets one pass for the pass timer.
class PassScope {
public:
    PassScope(PassTimer& timer, RenderPass pass) : timer_(timer), pass_(pass) { timer_.begin(pass_); }
    ~PassScope() { timer_.end(pass_); }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    PassTimer& timer_;
    RenderPass pass_;
};

Renderer::Renderer(RendererSettings settings) : settings_(std::move(settings)) {
    preset_ = GraphicsPreset::forQuality(settings_.quality.value_or(GraphicsQuality::High));
}

Renderer::~Renderer() {
    gl_.reset();  // GL objects (the pass timer's queries too) go before their context
    window_.reset();
}

Status Renderer::start() {
    if (settings_.mode == RenderMode::Headless || gl_) return Status::success();
    WindowSettings ws = settings_.window;
    if (settings_.mode == RenderMode::Offscreen) ws.hidden = true;
    window_ = std::make_unique<Window>();
    if (Status s = window_->open(ws); !s.ok()) {
        window_.reset();
        return s;
    }
    gl_ = std::make_unique<Gl>(window_->isGles());
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glRenderer_ = name ? name : "";
    if (!settings_.quality) preset_ = GraphicsPreset::forRenderer(glRenderer_);
    gl_->resources.setPreset(preset_);
    using namespace shaders;
    const bool es = gl_->gles;
    Status s = Status::success();
    // A few of the variants this preset draws now, lights included, so a shader error shows
    // at start-up rather than mid-race. Only these: the driver keeps every program it links
    // (most of a megabyte each on software GL), and one never drawn is memory for nothing.
    const bool low = preset_.quality == GraphicsQuality::Low;
    const int taps = preset_.shadowMapSize > 0 ? shadowTaps() : 0;
    const struct { int lights; bool textured; } early[] = {{0, true}, {0, false}, {2, true}};
    for (const auto& v : early)
        if (s.ok() && !gl_->scene(v.lights, taps, low, v.textured)) s = gl_->variantError;
    if (s.ok()) s = gl_->shadowProgram.build("shadow", kShadowVertex, kShadowFragment, es);
    if (s.ok()) s = gl_->sky.build("sky", kSkyVertex, kSkyFragment, es);
    if (s.ok()) s = gl_->post.build("post", kFullscreenVertex, kPostFragment, es);
    if (s.ok()) s = gl_->sprites.start();
    if (!s.ok()) {
        gl_.reset();
        window_.reset();
        return s;
    }
    glGenVertexArrays(1, &gl_->emptyVao);
    return Status::success();
}

void Renderer::timePasses(bool on) {
    if (!gl_) return;
    // On a software rasteriser a query's time takes in the waits for the passes around it:
    // the passes' query times added up to more than the whole frame (the opaque pass read
    // 39 ms by queries, 22 ms by fences), so there each pass is fenced instead.
    if (on) gl_->passes.start(!gl_->gles && !GraphicsPreset::isSoftware(glRenderer_));
    else gl_->passes.stop();
}

PassTimer::Times Renderer::passTimes() const { return gl_ ? gl_->passes.last() : PassTimer::Times{}; }

void Renderer::setPreset(const GraphicsPreset& p) {
    preset_ = p;
    if (gl_) gl_->resources.setPreset(p);
}

int Renderer::width() const { return window_ ? window_->width() : settings_.window.width; }
int Renderer::height() const { return window_ ? window_->height() : settings_.window.height; }

void Renderer::addOverlay(RenderOverlay* overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) overlays_.push_back(overlay);
}

void Renderer::removeOverlay(RenderOverlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void Renderer::sceneUnloaded(Engine&) {
    if (gl_) gl_->resources.releaseOrphans();
}

Camera* Renderer::mainCamera(Engine& engine) {
    Camera* first = nullptr;
    for (Camera* c : engine.findAll<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Renderer::handleShortcuts(Engine& engine) {
    if (!window_ || settings_.mode != RenderMode::Windowed) return;
    if (const Input* in = engine.system<Input>(); in && in->keyPressed(Key::F11)) window_->toggleFullscreen();
}

void Renderer::endFrame(Engine& engine) {
    ++frames_;
    if (!gl_) return;
    handleShortcuts(engine);
    render(engine);
}

namespace {

// Lights this close together (a bike's pair of brake lights) light the scene almost as one.
constexpr float kMergeDistance = 0.5f;
// A light that adds less than half a step of an 8-bit channel anywhere changes no pixel, but
// every pixel in its reach would pay for it (a brake light fading out takes seconds to reach
// zero).
constexpr float kInvisibleRadiance = 0.5f / 255.0f;

bool visible(const Light& l) {
    const Vec3 radiance = l.color * l.intensity;
    return std::max({radiance.r, radiance.g, radiance.b}) >= kInvisibleRadiance && l.range > 0.0f;
}

LocalLight localLight(const Light& l) {
    return {l.transform().position(), l.color * l.intensity, l.range, l.type == LightType::Spot,
            l.transform().forward(), l.spotAngle};
}

bool mergeInto(std::vector<LocalLight>& kept, const LocalLight& l) {
    for (LocalLight& k : kept) {
        const Vec3 d = k.position - l.position;
        if (k.spot != l.spot || glm::dot(d, d) > kMergeDistance * kMergeDistance) continue;
        if (k.spot && glm::dot(k.direction, l.direction) < 0.95f) continue;
        const float wk = k.radiance.r + k.radiance.g + k.radiance.b;
        const float wl = l.radiance.r + l.radiance.g + l.radiance.b;
        k.position = (k.position * wk + l.position * wl) / std::max(wk + wl, 1e-6f);
        k.radiance += l.radiance;
        k.range = std::max(k.range, l.range);
        k.spotAngle = std::max(k.spotAngle, l.spotAngle);
        return true;
    }
    return false;
}

// mergeClose: software GL pays for every light on every pixel it may reach, so nearly
// coinciding lights become one there.
RenderLights gatherLights(Engine& engine, const Vec3& eye, bool mergeClose, int most) {
    RenderLights out;
    for (const Light* l : engine.findAll<Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        if (l->type == LightType::Directional) {
            if (!out.sun) out.sun = l;
        } else if (visible(*l)) {
            out.local.push_back(localLight(*l));
        }
    }
    auto d2 = [&eye](const LocalLight& l) {
        const Vec3 d = l.position - eye;
        return glm::dot(d, d);
    };
    std::sort(out.local.begin(), out.local.end(),
              [&](const LocalLight& a, const LocalLight& b) { return d2(a) < d2(b); });
    if (mergeClose) {
        std::vector<LocalLight> kept;
        for (const LocalLight& l : out.local)
            if (!mergeInto(kept, l)) kept.push_back(l);
        out.local = std::move(kept);
    }
    const auto kept = static_cast<size_t>(std::clamp(most, 0, shaders::kMaxLights));
    if (out.local.size() > kept) out.local.resize(kept);
    return out;
}

Mat4 sunMatrix(const Vec3& toSun, const Vec3& eye, const Vec3& forward, float distance, int mapSize) {
    const float radius = distance * 0.5f;
    const Vec3 centre = eye + forward * (distance * 0.35f);
    const Vec3 up = std::abs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAt(centre + toSun * 200.0f, centre, up);
    Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 1.0f, 400.0f);
    // Snap the centre to whole texels so shadow edges do not crawl while the camera moves.
    const Vec4 c = proj * view * Vec4(centre, 1.0f);
    const float half = static_cast<float>(mapSize) * 0.5f;
    const Vec2 snapped = glm::round(Vec2(c) * half) / half;
    proj = glm::translate(Mat4(1.0f), Vec3(snapped - Vec2(c), 0.0f)) * proj;
    return proj * view;
}

} // namespace

// Everything one frame's passes share.
struct Renderer::Frame {
    Engine& engine;
    Camera& camera;
    int width, height;
    Vec3 eye;
    Mat4 viewProj;
    RenderLights lights;
    Vec3 toSun{0.3f, 0.8f, -0.5f};
    Vec3 sunColor{0.0f};
    bool shadows = false;
    Mat4 lightViewProj{1.0f};
    std::vector<RenderDraw> casters;
    // [shadowed][near a light][textured]: with the shadow map's taps, or none for meshes
    // wholly outside it; the variant with the frame's light slots, or without lights for
    // meshes no light reaches; with or without a texture fetch.
    GlProgram* programs[2][2][2] = {};
    Vec4 lightPlanes[6];
    int lightSlots = 0;
    GLuint target = 0;          // where the finished 3D image goes (before the UI)
    float fogStart = 0.0f, fogEnd = 0.0f;  // the scene's fog as the preset draws it, m
    float drawLimit = 0.0f;     // m: nothing beyond is drawn (0: the camera's far plane)
};

void Renderer::render(Engine& engine) {
    engine_ = &engine;
    // In a window nothing reads the finished image back, so it is finished in the window's
    // own buffer: on software GL a full-screen copy more costs milliseconds.
    const bool toWindow = settings_.mode == RenderMode::Windowed;
    drawFrame(engine, toWindow);
    present(toWindow);
    gl_->passes.endFrame();
}

void Renderer::drawFrame(Engine& engine, bool toWindow) {
    Gl& g = *gl_;
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    g.resources.collect(frames_);
    if (!toWindow) g.out.ensure(w, h, false);
    const GLuint finalFbo = toWindow ? 0 : g.out.fbo;
    stats_ = FrameStats{};
    glFrontFace(GL_CW);  // the world is left-handed: front faces wind clockwise on screen

    if (Camera* cam = mainCamera(engine)) {
        const float scale = clamp(preset_.renderScale, 0.25f, 1.0f);
        const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
        const bool scaled = sw != w || sh != h;
        // The window has no depth buffer (the UI needs none, and on software GL it is 3.7 MB of
        // memory): a scene for the window is drawn into a target of its own and copied in.
        const bool ownTarget = scaled || toWindow;
        if (ownTarget) g.scaled.ensure(sw, sh, false);
        // Past the end of a fog brought in every pixel is the fog's colour: nothing there is
        // drawn (the far plane comes in too, for the triangles of meshes that reach past it).
        const float fogScale = clamp(preset_.fogScale, 0.05f, 1.0f);
        const float drawLimit = scene_.fog && fogScale < 1.0f ? scene_.fogEnd * fogScale : 0.0f;
        Frame f{engine, *cam, sw, sh, cam->transform().position(),
                cam->projectionMatrix(static_cast<float>(w) / static_cast<float>(h), drawLimit) * cam->viewMatrix(),
                gatherLights(engine, cam->transform().position(), preset_.quality == GraphicsQuality::Low,
                             preset_.maxLights)};
        f.fogStart = scene_.fogStart * fogScale;
        f.fogEnd = scene_.fogEnd * fogScale;
        f.drawLimit = drawLimit;
        f.target = ownTarget ? g.scaled.fbo : finalFbo;
        drawScene(f);
        if (ownTarget) {
            const PassScope timed(g.passes, RenderPass::Upscale);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, g.scaled.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalFbo);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                              scaled && preset_.smoothUpscale ? GL_LINEAR : GL_NEAREST);
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(toWindow ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindVertexArray(0);
    drawOverlays(finalFbo, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.hasFrame = true;
    g.frameInWindow = toWindow;
}

void Renderer::drawScene(Frame& f) {
    Gl& g = *gl_;
    collectDraws(f);
    if (f.lights.sun) {
        f.toSun = -f.lights.sun->transform().forward();
        f.sunColor = f.lights.sun->color * f.lights.sun->intensity;
    }
    f.toSun = glm::normalize(f.toSun);
    f.shadows = f.lights.sun && f.lights.sun->shadows && preset_.shadowMapSize > 0 && f.toSun.y > 0.02f;
    if (f.shadows) {
        shadowPass(f);
        // Most of what is in view lies beyond the shadow map's reach: it samples no shadow.
        for (RenderDraw& d : g.opaque) d.shadowed = insideFrustum(f.lightPlanes, d.centre, d.radius);
    }

    const bool post = f.camera.post.any();
    if (post) g.sceneTarget.ensure(f.width, f.height, true);
    {
        const PassScope timed(g.passes, RenderPass::Opaque);
        glBindFramebuffer(GL_FRAMEBUFFER, post ? g.sceneTarget.fbo : f.target);
        glViewport(0, 0, f.width, f.height);
        const Vec4& clear = f.camera.clearColor;
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!chooseScenePrograms(f)) return;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        drawList(f, g.opaque);
    }
    if (f.camera.drawSky) skyPass(f);
    if (!g.blended.empty()) {
        const PassScope timed(g.passes, RenderPass::Blended);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        drawList(f, g.blended);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    if (post) postPass(f);
}

void Renderer::collectDraws(Frame& f) {
    Gl& g = *gl_;
    Vec4 planes[6];
    frustumPlanes(f.viewProj, planes);
    g.opaque.clear();
    g.blended.clear();
    for (const MeshRenderer* mr : f.engine.findAll<MeshRenderer>()) {
        if (!mr->isActiveAndEnabled() || !mr->mesh || !mr->material) continue;
        const GpuMesh* gpu = g.resources.mesh(mr->mesh);
        if (!gpu) continue;
        const Mat4& model = mr->transform().localToWorld();
        const Vec3 centre = Vec3(model * Vec4(mr->mesh->boundsCenter(), 1.0f));
        const float radius = mr->mesh->boundsRadius() * maxScale(model);
        const Vec3 d = centre - f.eye;
        const float distance2 = glm::dot(d, d);
        if (mr->drawTo > 0.0f && distance2 > mr->drawTo * mr->drawTo) continue;
        if (mr->drawFrom > 0.0f && distance2 < mr->drawFrom * mr->drawFrom) continue;
        if (f.drawLimit > 0.0f && distance2 > (f.drawLimit + radius) * (f.drawLimit + radius)) continue;
        RenderDraw draw{mr, gpu, model, distance2, centre, radius};
        for (const LocalLight& l : f.lights.local) {
            const Vec3 ld = l.position - centre;
            if (glm::dot(ld, ld) < (radius + l.range) * (radius + l.range)) draw.nearLight = true;
        }
        if (mr->castShadows && !mr->material->vertexAlphaBlend) f.casters.push_back(draw);
        if (!insideFrustum(planes, centre, radius)) continue;
        (mr->material->vertexAlphaBlend ? g.blended : g.opaque).push_back(draw);
    }
    // Near to far, so the depth test rejects hidden pixels before they are shaded.
    std::sort(g.opaque.begin(), g.opaque.end(), [](const RenderDraw& a, const RenderDraw& b) {
        const int oa = a.renderer->drawOrder, ob = b.renderer->drawOrder;
        return oa != ob ? oa < ob : a.distance2 < b.distance2;
    });
    std::sort(g.blended.begin(), g.blended.end(), [](const RenderDraw& a, const RenderDraw& b) { return a.distance2 > b.distance2; });
}

void Renderer::shadowPass(Frame& f) {
    Gl& g = *gl_;
    const PassScope timed(g.passes, RenderPass::Shadow);
    g.shadow.ensure(preset_.shadowMapSize);
    f.lightViewProj = sunMatrix(f.toSun, f.eye, f.camera.transform().forward(), scene_.shadowDistance, g.shadow.size);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadow.fbo);
    glViewport(0, 0, g.shadow.size, g.shadow.size);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    g.shadowProgram.use();
    glUniformMatrix4fv(g.shadowProgram.loc("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
    frustumPlanes(f.lightViewProj, f.lightPlanes);
    for (const RenderDraw& d : f.casters) {
        if (!insideFrustum(f.lightPlanes, d.centre, d.radius)) continue;
        glUniformMatrix4fv(g.shadowProgram.loc("uModel"), 1, GL_FALSE, glm::value_ptr(d.model));
        glBindVertexArray(d.gpu->vao);
        glDrawElements(GL_TRIANGLES, d.gpu->indexCount, d.gpu->indexType, nullptr);
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

bool Renderer::chooseScenePrograms(Frame& f) {
    Gl& g = *gl_;
    const int lightCount = static_cast<int>(f.lights.local.size());
    f.lightSlots = lightCount <= 2 ? lightCount : lightCount <= 4 ? 4 : shaders::kMaxLights;
    const bool low = preset_.quality == GraphicsQuality::Low;
    const int taps = f.shadows ? shadowTaps() : 0;
    for (int shadowed = 0; shadowed < 2; ++shadowed)
        for (int textured = 0; textured < 2; ++textured) {
            const int t = shadowed ? taps : 0;
            GlProgram* lit = g.scene(f.lightSlots, t, low, textured == 1);
            // The full per-pixel variant stands in only for one that failed to build; built
            // every frame it would be a program the driver keeps and nothing draws.
            if (!lit) lit = g.scene(shaders::kMaxLights, t > 0 ? 5 : 0, false, textured == 1);
            if (!lit) return false;  // start() built its like, so only a lost context lands here
            GlProgram* dark = g.scene(0, t, low, textured == 1);
            auto& row = f.programs[shadowed];
            row[1][textured] = lit;
            row[0][textured] = dark ? dark : lit;
        }
    stats_.lights = lightCount;
    stats_.scenePrograms = static_cast<int>(g.sceneVariants.size());
    GlProgram* done[8] = {};
    int doneCount = 0;
    for (auto& shadowedRow : f.programs)
        for (auto& row : shadowedRow)
            for (GlProgram* p : row)
                if (std::find(done, done + doneCount, p) == done + doneCount) {
                    frameUniforms(f, *p);
                    done[doneCount++] = p;
                }
    return true;
}

void Renderer::frameUniforms(const Frame& f, GlProgram& p) {
    Gl& g = *gl_;
    p.use();
    glUniformMatrix4fv(p.loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniformMatrix4fv(p.loc("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
    glUniform3fv(p.loc("uCamPos"), 1, glm::value_ptr(f.eye));
    glUniform3fv(p.loc("uToSun"), 1, glm::value_ptr(f.toSun));
    glUniform3fv(p.loc("uSunColor"), 1, glm::value_ptr(f.sunColor));
    glUniform3fv(p.loc("uAmbSky"), 1, glm::value_ptr(scene_.ambientSky));
    glUniform3fv(p.loc("uAmbGround"), 1, glm::value_ptr(scene_.groundColor * 0.8f));
    glUniform1f(p.loc("uShadowTexel"), f.shadows ? 1.0f / static_cast<float>(g.shadow.size) : 0.0f);
    glUniform1i(p.loc("uTex"), 0);
    glUniform1i(p.loc("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, f.shadows ? g.shadow.depth : 0);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(p.loc("uFogOn"), scene_.fog ? 1 : 0);
    glUniform3fv(p.loc("uFogColor"), 1, glm::value_ptr(scene_.fogColor));
    glUniform2f(p.loc("uFogRange"), f.fogStart, 1.0f / std::max(f.fogEnd - f.fogStart, 0.01f));
    if (f.lightSlots == 0) return;
    // Unused slots of the variant get no colour, so they add nothing.
    Vec4 pos[shaders::kMaxLights], col[shaders::kMaxLights], dir[shaders::kMaxLights];
    for (int i = 0; i < f.lightSlots; ++i) {
        pos[i] = Vec4(0, 0, 0, 1);
        col[i] = Vec4(0.0f);
        dir[i] = Vec4(0, 0, 1, 0);
    }
    for (size_t i = 0; i < f.lights.local.size(); ++i) {
        const LocalLight& l = f.lights.local[i];
        pos[i] = Vec4(l.position, 1.0f / l.range);
        col[i] = Vec4(l.radiance, l.spot ? 1.0f : 0.0f);
        dir[i] = Vec4(l.direction, std::cos(clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad));
    }
    glUniform4fv(p.loc("uLightPos"), f.lightSlots, glm::value_ptr(pos[0]));
    glUniform4fv(p.loc("uLightColor"), f.lightSlots, glm::value_ptr(col[0]));
    glUniform4fv(p.loc("uLightDir"), f.lightSlots, glm::value_ptr(dir[0]));
    glUniform1f(p.loc("uSunOutshinesLamps"), std::max(scene_.sunOutshinesLamps, 0.0f));
}

void Renderer::drawList(const Frame& f, const std::vector<RenderDraw>& list) {
    Gl& g = *gl_;
    GlProgram* current = nullptr;
    for (const RenderDraw& d : list) {
        const Material& m = *d.renderer->material;
        const GLuint tex = m.texture ? g.resources.texture(m.texture) : 0;
        GlProgram* want = f.programs[d.shadowed ? 1 : 0][d.nearLight ? 1 : 0][tex ? 1 : 0];
        if (want != current) {
            current = want;
            current->use();
        }
        GlProgram& p = *current;
        glUniformMatrix4fv(p.loc("uModel"), 1, GL_FALSE, glm::value_ptr(d.model));
        const glm::mat3 nm = glm::inverseTranspose(glm::mat3(d.model));
        glUniformMatrix3fv(p.loc("uNormalMat"), 1, GL_FALSE, glm::value_ptr(nm));
        glUniform4fv(p.loc("uColor"), 1, glm::value_ptr(m.color));
        glUniform3fv(p.loc("uEmissive"), 1, glm::value_ptr(m.emissive));
        glUniform1i(p.loc("uLit"), m.lit ? 1 : 0);
        glUniform1f(p.loc("uSpecular"), m.specular);
        glUniform1f(p.loc("uUvScale"), m.uvScale);
        glBindTexture(GL_TEXTURE_2D, tex);
        glBindVertexArray(d.gpu->vao);
        glDrawElements(GL_TRIANGLES, d.gpu->indexCount, d.gpu->indexType, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += d.gpu->indexCount / 3;
    }
}

void Renderer::skyPass(const Frame& f) {
    Gl& g = *gl_;
    const PassScope timed(g.passes, RenderPass::Sky);
    // After the opaque pass, at the far plane: only pixels no surface covers are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    g.sky.use();
    const Quat view = f.camera.viewRotation();
    const float aspect = static_cast<float>(f.width) / static_cast<float>(f.height);
    const float ty = std::tan(f.camera.verticalFieldOfView(aspect) * 0.5f * kDegToRad);
    const float tx = ty * aspect;
    glUniform3fv(g.sky.loc("uRayRight"), 1, glm::value_ptr(view * Vec3(tx, 0.0f, 0.0f)));
    glUniform3fv(g.sky.loc("uRayUp"), 1, glm::value_ptr(view * Vec3(0.0f, ty, 0.0f)));
    glUniform3fv(g.sky.loc("uRayForward"), 1, glm::value_ptr(view * Vec3(0.0f, 0.0f, 1.0f)));
    glUniform3fv(g.sky.loc("uZenith"), 1, glm::value_ptr(scene_.skyZenith));
    glUniform3fv(g.sky.loc("uHorizon"), 1, glm::value_ptr(scene_.skyHorizon));
    glUniform3fv(g.sky.loc("uGround"), 1, glm::value_ptr(scene_.groundColor));
    glUniform3fv(g.sky.loc("uToSun"), 1, glm::value_ptr(f.toSun));
    glUniform3fv(g.sky.loc("uSunColor"), 1, glm::value_ptr(f.sunColor));
    const GLuint clouds = scene_.clouds ? g.resources.texture(scene_.clouds) : 0;
    const Vec2 shift = scene_.cloudDrift * static_cast<float>(f.engine.time().time);
    glUniform1i(g.sky.loc("uClouds"), 0);
    glUniform1f(g.sky.loc("uCloudOn"), clouds ? 1.0f : 0.0f);
    glUniform1f(g.sky.loc("uCloudScale"), scene_.cloudScale);
    glUniform2f(g.sky.loc("uCloudShift"), shift.x - std::floor(shift.x), shift.y - std::floor(shift.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, clouds);
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

void Renderer::postPass(const Frame& f) {
    Gl& g = *gl_;
    const PassScope timed(g.passes, RenderPass::Post);
    glBindFramebuffer(GL_FRAMEBUFFER, f.target);
    glViewport(0, 0, f.width, f.height);
    glDisable(GL_DEPTH_TEST);
    g.post.use();
    const PostEffects& e = f.camera.post;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.sceneTarget.depth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.sceneTarget.color);
    glUniform1i(g.post.loc("uScene"), 0);
    glUniform1i(g.post.loc("uDepth"), 1);
    glUniform2f(g.post.loc("uTexel"), 1.0f / static_cast<float>(f.width), 1.0f / static_cast<float>(f.height));
    glUniform1i(g.post.loc("uBlur"), e.blur ? 1 : 0);
    glUniform1f(g.post.loc("uBlurRadius"), e.blurRadius * static_cast<float>(f.height) / 720.0f);
    glUniform1i(g.post.loc("uGray"), e.grayscale ? 1 : 0);
    glUniform1i(g.post.loc("uDof"), e.depthOfField ? 1 : 0);
    glUniform1f(g.post.loc("uFocus"), e.focusDistance);
    glUniform1f(g.post.loc("uFocusRange"), e.focusRange);
    glUniform2f(g.post.loc("uClip"), std::max(f.camera.nearClip, 1e-4f), f.camera.farPlane(f.drawLimit));
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void Renderer::drawOverlays(GLuint target, int w, int h) {
    Gl& g = *gl_;
    const PassScope timed(g.passes, RenderPass::Overlay);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    g.sprites.begin(w, h);
    for (RenderOverlay* o : overlays_) o->drawOverlay(*this, g.sprites, w, h);
    g.sprites.end();
    stats_.drawCalls += g.sprites.drawCalls();
}

void Renderer::present(bool toWindow) {
    const PassScope timed(gl_->passes, RenderPass::Present);
    if (toWindow) {
        window_->swap();
        return;
    }
    // Without a swap nothing else makes the driver start on the frame.
    glFlush();
}

bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& outWidth, int& outHeight) {
    if (!gl_ || !gl_->hasFrame) return false;
    // A frame that went straight to the window is gone after the swap: it is drawn once more,
    // from the same state, into an image that can be read.
    if (gl_->frameInWindow) {
        if (!engine_) return false;
        drawFrame(*engine_, false);
    }
    const Target& t = gl_->out;
    outWidth = t.width;
    outHeight = t.height;
    const size_t row = static_cast<size_t>(t.width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(t.height));
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    rgba.resize(flipped.size());
    // GL rows run bottom to top; images top to bottom.
    for (int y = 0; y < t.height; ++y)
        std::copy_n(&flipped[static_cast<size_t>(t.height - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
    return true;
}

void Renderer::finish() {
    if (gl_) glFinish();
}

Status Renderer::saveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) return Status::failure(path + ": screenshot: no frame has been drawn");
    return writePng(path, w, h, rgba);
}

} // namespace skid
