#include "content/CloudTexture.h"

#include <cmath>

#include "content/ValueNoise.h"

namespace skid {

namespace {
constexpr int kSize = 256;
constexpr int kCells = 6;  // cloud heaps across the sheet, about
}

std::shared_ptr<Texture> CloudTexture::paint(float cover, uint32_t seed) {
    auto t = std::make_shared<Texture>();
    t->setPixelSource(kSize, kSize, [cover, seed] {
        const ValueNoise n(seed);
        std::vector<uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4));
        // The noise level above which there is cloud, so that about `cover` of it is.
        const float threshold = 0.55f - 0.9f * clamp01(cover);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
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
                uint8_t* px = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
                px[0] = px[1] = px[2] = static_cast<uint8_t>(std::lround(lit * 255.0f));
                px[3] = static_cast<uint8_t>(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
            }
        return rgba;
    });
    return t;
}

} // namespace skid
