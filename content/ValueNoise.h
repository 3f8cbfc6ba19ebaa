#pragma once
// Smooth pseudo-random values over the plane, the same for the same seed on every machine:
// the lie of the land, the scatter of props and the grain of painted textures all come from
// here. value() lies within -1 ... 1 and changes over about one unit; fractal() adds octaves
// of half the size and half the weight. Header-only: small, and used per vertex and texel.
#include <cmath>
#include <cstdint>

namespace skid {

class ValueNoise {
public:
    explicit ValueNoise(uint32_t seed = 1) : seed_(seed) {}

    // A hash of a lattice point to 0 ... 1.
    float random(int32_t x, int32_t y) const {
        uint32_t h = static_cast<uint32_t>(x) * 0x27d4eb2du ^ static_cast<uint32_t>(y) * 0x165667b1u ^ seed_ * 0x9e3779b9u;
        h ^= h >> 15;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        h *= 0xc2b2ae35u;
        h ^= h >> 16;
        return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
    }

    float value(float x, float y) const {
        const float fx = std::floor(x), fy = std::floor(y);
        const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
        const float tx = smooth(x - fx), ty = smooth(y - fy);
        const float a = random(ix, iy), b = random(ix + 1, iy);
        const float c = random(ix, iy + 1), d = random(ix + 1, iy + 1);
        const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
        return (top + (bottom - top) * ty) * 2.0f - 1.0f;
    }

    // Octaves of value noise, normalised back to about -1 ... 1.
    float fractal(float x, float y, int octaves) const {
        float sum = 0.0f, weight = 1.0f, total = 0.0f;
        for (int i = 0; i < octaves; ++i) {
            sum += value(x, y) * weight;
            total += weight;
            weight *= 0.5f;
            // Turned as well as scaled, so the lattices of the octaves do not line up.
            const float nx = 1.6f * x + 1.2f * y + 17.0f, ny = -1.2f * x + 1.6f * y + 31.0f;
            x = nx;
            y = ny;
        }
        return sum / total;
    }

    // The same value, but tiling every `period` units (for textures that repeat).
    float tiled(float x, float y, int period) const {
        const float fx = std::floor(x), fy = std::floor(y);
        const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
        const float tx = smooth(x - fx), ty = smooth(y - fy);
        auto at = [&](int32_t i, int32_t j) { return random(wrap(i, period), wrap(j, period)); };
        const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        return (top + (bottom - top) * ty) * 2.0f - 1.0f;
    }

private:
    static float smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    static int32_t wrap(int32_t i, int32_t n) { return ((i % n) + n) % n; }

    uint32_t seed_;
};

} // namespace skid
