#pragma once
// The asphalt look: grey grain, white edge lines and a dashed centre line, 64 x 64, laid
// once across the road's width (u) and repeated along it (v).
// Header-only so the render test scene shares it without linking the content library.
#include <memory>

#include "platform/render/Texture.h"

namespace skid {

class RoadTexture {
public:
    static std::shared_ptr<Texture> asphalt() {
        auto t = std::make_shared<Texture>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool line = (x >= 2 && x < 4) || (x > 59 && x <= 61);
                const bool dash = (x >= 31 && x <= 32) && (y / 16) % 2 == 0;
                const float g = 0.27f + 0.05f * static_cast<float>((x * 7 + y * 13) % 5) / 5.0f;
                t->setPixel(x, y, line || dash ? Vec4(0.92f, 0.92f, 0.85f, 1) : Vec4(g, g, g + 0.01f, 1));
            }
        return t;
    }
};

} // namespace skid
