#pragma once
// The smaller levels of a texture's mip chain, made on the CPU. Software GL makes them by
// drawing each level from the last, and the first time it does so it compiles a program for
// that: about 0.15 s of a race's first frame, for images a few kilobytes large.
#include <cstdint>
#include <vector>

namespace skid {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Each level half the last (rounded down, never below 1 pixel), each pixel the mean of the
// 2 x 2 pixels under it (an edge row or column of an odd size is averaged with its
// neighbour's clamp), down to 1 x 1. Level 0 is not included.
std::vector<MipLevel> mipChain(const uint8_t* rgba, int width, int height);

} // namespace skid
