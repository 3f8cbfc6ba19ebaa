/*
 * Shrinks an RGBA8 image to 1 x 1 on the CPU, averaging each level from the rounded bytes of the
 * one before.
 */
#include "platform/render/MipChain.h"

#include <algorithm>

namespace skid {

std::vector<MipLevel> mipChain(const uint8_t* rgba, int width, int height) {
    std::vector<MipLevel> chain;
    // A 1 x 1 image also yields an empty chain, since the loop never runs.
    if (!rgba || width <= 0 || height <= 0) return chain;
    chain.reserve(32);  // each level reads the last one's pixels where they lie
    const uint8_t* src = rgba;
    int sw = width, sh = height;
    while (sw > 1 || sh > 1) {
        MipLevel level;
        level.width = std::max(1, sw / 2);
        level.height = std::max(1, sh / 2);
        level.rgba.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height) * 4);
        // The clamp matters once a side is down to 1: a 4 x 1 image reads row 0 twice.
        const auto at = [&](int x, int y, int c) {
            return static_cast<unsigned>(src[(static_cast<size_t>(std::min(y, sh - 1)) * static_cast<size_t>(sw) +
                                              static_cast<size_t>(std::min(x, sw - 1))) * 4 + static_cast<size_t>(c)]);
        };
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
                for (int c = 0; c < 4; ++c) {
                    const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                         at(2 * x + 1, 2 * y + 1, c);
                    // Adding 2 rounds to nearest: a sum of 7 gives 2, not 1, and the largest,
                    // 1020, still gives 255.
                    level.rgba[(static_cast<size_t>(y) * static_cast<size_t>(level.width) + static_cast<size_t>(x)) * 4 +
                               static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
                }
        chain.push_back(std::move(level));
        // Must follow the push, which moved the pixels out of `level`.
        src = chain.back().rgba.data();
        sw = chain.back().width;
        sh = chain.back().height;
    }
    return chain;
}

} // namespace skid
