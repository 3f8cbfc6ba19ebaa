#pragma once
// The debug drawing of an engine that has none: every line is dropped.
#include "platform/render/DebugDraw.h"

namespace skid {

class NullDebugDraw final : public DebugDraw {
public:
    void line(const Vec3&, const Vec3&, const Vec4&) override {}
};

} // namespace skid
