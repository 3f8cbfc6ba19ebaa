/*
 * Collects world-space lines while shown and draws them as flat quads on the screen. beginFrame
 * empties the list and notes the engine, line fills it, and drawOverlay projects each entry with
 * toScreen through the main camera. Until beginFrame has run once there is no engine to find a
 * camera in, so nothing is drawn.
 */
#include "platform/render/DebugLines.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteBatch.h"

namespace skid {

void DebugLines::setShown(bool shown) {
    shown_ = shown;
    if (!shown_) lines_.clear();
}

void DebugLines::line(const Vec3& from, const Vec3& to, const Vec4& color) {
    if (!shown_ || !isFinite(from) || !isFinite(to)) return;
    lines_.push_back({from, to, color});
}

void DebugLines::beginFrame(Engine& engine, float) {
    engine_ = &engine;
    lines_.clear();
    // Toggled after the clear and before this frame's later lines arrive, so those already follow
    // the new state.
    if (const Input* in = engine.system<Input>(); in && in->keyPressed(kToggleKey)) setShown(!shown_);
}

std::optional<std::array<Vec2, 2>> DebugLines::toScreen(const Mat4& viewProj, const Vec3& from, const Vec3& to,
                                                        int width, int height) {
    Vec4 a = viewProj * Vec4(from, 1.0f);
    Vec4 b = viewProj * Vec4(to, 1.0f);
    // Signed distance to the near plane in clip space (z = -w there): only the part with
    // z + w > 0 is in front of the camera, and only there is the divide by w sound.
    constexpr float kInFront = 1e-5f;
    const float da = a.z + a.w, db = b.z + b.w;
    if (da < kInFront && db < kInFront) return std::nullopt;
    // Moves the hidden end along the segment to where z + w equals kInFront. With da = -1 and db =
    // 3 that is about a quarter of the way to b. The ends lie on different sides of the limit, so
    // the divisor is not zero.
    if (da < kInFront) a = a + (b - a) * ((kInFront - da) / (db - da));
    else if (db < kInFront) b = b + (a - b) * ((kInFront - db) / (da - db));
    const Vec2 size(static_cast<float>(width), static_cast<float>(height));
    // Maps -1..1 to 0..size: on a width of 1280, x / w = 0 lands on pixel 640.
    auto pixels = [&size](const Vec4& c) { return (Vec2(c) / c.w * 0.5f + 0.5f) * size; };
    return std::array<Vec2, 2>{pixels(a), pixels(b)};
}

void DebugLines::drawOverlay(Renderer&, SpriteBatch& batch, int width, int height) {
    if (lines_.empty() || !engine_ || width <= 0 || height <= 0) return;
    const Camera* cam = Renderer::mainCamera(*engine_);
    if (!cam) return;
    const Mat4 viewProj =
        cam->projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * cam->viewMatrix();
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Line& l : lines_) {
        const auto ends = toScreen(viewProj, l.from, l.to, width, height);
        if (!ends) continue;
        const Vec2 along = (*ends)[1] - (*ends)[0];
        const float length = glm::length(along);
        // A segment seen end on is a dot of the stroke's width.
        const Vec2 dir = length > 1e-3f ? along / length : Vec2(1.0f, 0.0f);
        const Vec2 side = Vec2(-dir.y, dir.x) * (kStrokePixels * 0.5f);
        // Both ends reach out by half a stroke, which gives a segment of no length a visible
        // square of kStrokePixels a side.
        const Vec2 a = (*ends)[0] - dir * (kStrokePixels * 0.5f);
        const Vec2 b = (*ends)[1] + dir * (kStrokePixels * 0.5f);
        const Vec2 corners[4] = {a - side, b - side, b + side, a + side};
        batch.quad(nullptr, corners, uv, l.color);
    }
}

} // namespace skid
