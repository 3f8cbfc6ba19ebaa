#pragma once
// The renderer a picture test draws with: offscreen, width × height pixels. `started` says
// whether a display could be opened; a test without one skips itself.
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace skid::test {

inline Renderer& addOffscreenRenderer(Engine& engine, int width, int height, Status& started) {
    RendererSettings s;
    s.mode = RenderMode::Offscreen;
    s.window.width = width;
    s.window.height = height;
    Renderer& renderer = engine.addSystem<Renderer>(s);
    started = renderer.start();
    return renderer;
}

} // namespace skid::test
