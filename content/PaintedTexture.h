#pragma once
// A texture drawn by code, pixel by pixel, when something first reads it: a headless ride,
// which never draws, never pays for it. Header-only so textures the render tests share
// (the asphalt) need no content library.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace skid {

// `paint(x, y)` gives the RGBA colour (0 ... 1, clamped) of each pixel, rows top to bottom.
inline std::shared_ptr<Texture> paintedTexture(int width, int height, std::function<Vec4(int, int)> paint) {
    auto t = std::make_shared<Texture>();
    t->setPixelSource(width, height, [width, height, paint = std::move(paint)] {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Vec4 c = glm::clamp(paint(x, y), Vec4(0.0f), Vec4(1.0f));
                uint8_t* px = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
                for (int k = 0; k < 4; ++k) px[k] = static_cast<uint8_t>(std::lround(c[k] * 255.0f));
            }
        return rgba;
    });
    return t;
}

} // namespace skid
