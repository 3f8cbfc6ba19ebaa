#include "platform/render/DebugDraw.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/render/NullDebugDraw.h"

namespace skid {

DebugDraw& DebugDraw::of(const Engine& engine) {
    if (DebugDraw* installed = engine.system<DebugDraw>()) return *installed;
    // Holds no state, so one shared instance serves every engine of the process.
    static NullDebugDraw none;
    return none;
}

void DebugDraw::ray(const Vec3& from, const Vec3& direction, const Vec4& color) {
    line(from, from + direction, color);
}

void DebugDraw::wireBox(const Mat4& frame, const Vec3& size, const Vec4& color) {
    std::array<Vec3, 8> corner;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        corner[static_cast<size_t>(i)] = Vec3(frame * Vec4(local * size, 1.0f));
    }
    // Corners are numbered by their bits (x = 1, y = 2, z = 4): an edge joins two corners
    // that differ in one bit.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) line(corner[static_cast<size_t>(i)], corner[static_cast<size_t>(i | bit)], color);
}

} // namespace skid
