#pragma once
// Lines for developers: markers, rays and boxes that show where things are while the game
// runs. Game code draws through DebugDraw::of(engine) every frame it wants a line seen; an
// engine without a debug drawing installed answers with a null one that drops everything,
// so markers cost a call and nothing more in a shipped game.
//
// A line lasts one frame: the installed drawing forgets last frame's lines when the next
// frame begins.
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

namespace skid {

class Engine;

class DebugDraw : public EngineSystem {
public:
    // The engine's debug drawing, or the null one when none is installed.
    static DebugDraw& of(const Engine& engine);

    // A segment in world space, metres; colour RGBA 0 ... 1.
    virtual void line(const Vec3& from, const Vec3& to, const Vec4& color) = 0;

    // From `from` along `direction` (its length is the ray's length).
    void ray(const Vec3& from, const Vec3& direction, const Vec4& color);
    // The twelve edges of a box of edge lengths `size`, centred on `frame`'s origin and
    // turned and scaled with it (an object's local-to-world matrix).
    void wireBox(const Mat4& frame, const Vec3& size, const Vec4& color);
};

} // namespace skid
