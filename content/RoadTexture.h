#pragma once
// The asphalt look, 128 x 128, laid once across the road's width (u) and repeated every 10 m
// along it (v): white edge lines and a dashed centre line over grain with enough contrast to
// stream past at speed: coarse aggregate, blotches of older and newer surface, darker patched
// squares and a tar seam across.
// Header-only so the render test scene shares it without linking the content library.
#include <cmath>
#include <memory>

#include "content/ValueNoise.h"
#include "content/PaintedTexture.h"

namespace skid {

class RoadTexture {
public:
    static constexpr int kSize = 128;

    static std::shared_ptr<Texture> asphalt() {
        return paintedTexture(kSize, kSize, [n = ValueNoise(3)](int x, int y) { return pixel(n, x, y); });
    }

private:
    static Vec4 pixel(const ValueNoise& n, int x, int y) {
        const bool line = (x >= 4 && x < 8) || (x >= 120 && x < 124);
        const bool dash = (x == 63 || x == 64) && (y / 32) % 2 == 0;
        if (line || dash) return Vec4(0.92f, 0.92f, 0.86f, 1.0f) * (0.94f + 0.06f * n.random(x, y));
        const float blotch = 0.05f * n.tiled(static_cast<float>(x) / 16.0f, static_cast<float>(y) / 16.0f, 8);
        const float stone = n.random(x, y);
        const float aggregate = stone > 0.92f ? 0.10f : stone < 0.10f ? -0.06f : 0.02f * (stone - 0.5f);
        // A patched square on one lane and a tar seam across the road, each once a tile.
        const bool patch = x >= 78 && x < 104 && y >= 70 && y < 96;
        const bool seam = std::abs(y - 20 - static_cast<int>(3.0f * std::sin(static_cast<float>(x) * 0.2f))) < 1;
        float g = 0.29f + blotch + aggregate;
        if (patch) g -= 0.06f;
        if (seam) g = 0.13f;
        return Vec4(g, g, g + 0.01f, 1.0f);
    }
};

} // namespace skid
