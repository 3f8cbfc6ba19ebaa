#include "content/CloudTexture.h"

#include <cmath>

#include "content/PaintedTexture.h"
#include "content/ValueNoise.h"

namespace skid {

namespace {
constexpr int kSize = 256;
constexpr int kCells = 6;  // cloud heaps across the sheet, about
}

std::shared_ptr<Texture> CloudTexture::paint(float cover, uint32_t seed) {
    // The noise level above which there is cloud, so that about `cover` of it is.
    const float threshold = 0.55f - 0.9f * clamp01(cover);
    return paintedTexture(kSize, kSize, [threshold, n = ValueNoise(seed)](int x, int y) {
        float v = 0.0f, w = 1.0f, total = 0.0f;
        for (int cells = kCells; cells <= kSize / 4; cells *= 2) {
            const float s = static_cast<float>(cells) / kSize;
            v += w * n.tiled(static_cast<float>(x) * s, static_cast<float>(y) * s, cells);
            total += w;
            w *= 0.5f;
        }
        v /= total;
        const float a = clamp01((v - threshold) / 0.22f);
        // Thick middles are lit white; thin edges and undersides stay greyer.
        const float lit = clamp01(0.55f + 0.9f * (v - threshold));
        return Vec4(lit, lit, lit, a * a * (3.0f - 2.0f * a));
    });
}

} // namespace skid
