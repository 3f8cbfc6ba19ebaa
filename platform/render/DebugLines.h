#pragma once
// The debug drawing of a window: this frame's lines, seen from the renderer's camera and
// drawn over the 3D picture as flat strokes a few pixels wide (no depth test, so a marker
// inside a wall still shows). Hidden until a developer presses kToggleKey; while hidden it
// keeps no lines, so it costs nothing more than the null drawing.
//
// Install it under the DebugDraw interface and as one of the renderer's overlays:
//   auto& lines = engine.addSystemAs<DebugDraw>(std::make_unique<DebugLines>());
//   renderer.addOverlay(&lines);
#include <array>
#include <optional>
#include <vector>

#include "platform/input/Key.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Renderer.h"

namespace skid {

class DebugLines final : public DebugDraw, public RenderOverlay {
public:
    static constexpr Key kToggleKey = Key::F3;
    static constexpr float kStrokePixels = 2.0f;

    explicit DebugLines(bool shown = false) : shown_(shown) {}

    bool shown() const { return shown_; }
    void setShown(bool shown);
    // Lines given this frame (none while hidden).
    size_t lineCount() const { return lines_.size(); }

    void line(const Vec3& from, const Vec3& to, const Vec4& color) override;

    void beginFrame(Engine& engine, float realDt) override;
    void drawOverlay(Renderer& renderer, SpriteBatch& batch, int width, int height) override;

    // Where a world segment lies on a screen of width × height pixels (origin bottom left)
    // for the view-projection `viewProj`: the part in front of the near plane, or nothing
    // when all of it is behind the camera.
    static std::optional<std::array<Vec2, 2>> toScreen(const Mat4& viewProj, const Vec3& from, const Vec3& to,
                                                       int width, int height);

private:
    struct Line {
        Vec3 from, to;
        Vec4 color;
    };

    bool shown_;
    std::vector<Line> lines_;
    Engine* engine_ = nullptr;  // of the frame being drawn: its camera is the point of view
};

} // namespace skid
