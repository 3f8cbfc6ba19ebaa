/*
 * Paints small tiles pixel by pixel: each painter gives paintedTexture a size and a function from
 * pixel to colour, and the public methods pick a painter by name or are one themselves. The noisy
 * painters start from a base brightness between 0.82 and 0.92 and add grain() on top, some with a
 * random draw per pixel or block as well. Each of those keeps its noise in a local static, built
 * at the first pixel it paints and then reused, with a seed of its own so that no two share a
 * pattern.
 */
#include "content/GroundTextures.h"

#include <algorithm>
#include <cmath>

#include "content/PaintedTexture.h"
#include "content/ValueNoise.h"

namespace skid {

namespace {

Vec4 grey(float g) { return Vec4(g, g, g, 1.0f); }

// Tiling grain of several sizes over a square of `size` pixels, -1 ... 1.
float grain(const ValueNoise& n, int x, int y, int size, int coarsest) {
    // Each pass doubles the cell count and counts 0.7 times as much as the one before: size 128
    // from 4 cells runs 4, 8, 16, 32 and 64. coarsest must lie between 1 and size / 2, since 0
    // would never end the loop and more would leave weight at 0 for the division.
    float sum = 0.0f, weight = 0.0f, w = 1.0f;
    for (int cells = coarsest; cells <= size / 2; cells *= 2) {
        const float s = static_cast<float>(cells) / static_cast<float>(size);
        // The scaled coordinate runs over exactly `cells` cells in `size` pixels, and the noise
        // repeats after as many, so opposite edges join.
        sum += w * n.tiled(static_cast<float>(x) * s, static_cast<float>(y) * s, cells);
        weight += w;
        w *= 0.7f;
    }
    // Dividing by the summed weights keeps the range of a single layer however many were added.
    return sum / weight;
}

std::shared_ptr<Texture> grass() {
    return paintedTexture(128, 128, [](int x, int y) {
        static const ValueNoise n(11);
        // Blades: short streaks lengthwise, over a soft mottle.
        const float blades = n.random(x, y / 3 + (x % 7) * 13) * 2.0f - 1.0f;
        return grey(0.86f + 0.08f * grain(n, x, y, 128, 4) + 0.10f * blades);
    });
}

std::shared_ptr<Texture> sand() {
    return paintedTexture(128, 128, [](int x, int y) {
        static const ValueNoise n(23);
        const float wobble = 0.6f * n.tiled(static_cast<float>(x) / 32.0f, static_cast<float>(y) / 32.0f, 4);
        // Eight whole waves fit the 128 rows, 16 pixels each, so the ripples meet where the tile
        // repeats. The wobble bends them sideways and repeats after 128 pixels too.
        const float ripple = std::sin((static_cast<float>(y) / 128.0f * 8.0f + wobble) * 2.0f * kPi);
        const float grains = n.random(x, y) * 2.0f - 1.0f;
        return grey(0.88f + 0.025f * ripple + 0.06f * grain(n, x, y, 128, 4) + 0.06f * grains);
    });
}

std::shared_ptr<Texture> forest() {
    return paintedTexture(128, 128, [](int x, int y) {
        static const ValueNoise n(37);
        // Leaf litter: blotches of brown among the moss.
        const float leaves = grain(n, x, y, 128, 16);
        // Halving both coordinates gives each 2 x 2 block one draw, which makes the litter coarser
        // than single pixels.
        const float bit = n.random(x / 2, y / 2) * 2.0f - 1.0f;
        const float g = 0.82f + 0.10f * bit + 0.06f * grain(n, x, y, 128, 4);
        return leaves > 0.25f ? Vec4(g * 1.05f, g * 0.85f, g * 0.65f, 1.0f) : grey(g);
    });
}

std::shared_ptr<Texture> concrete() {
    return paintedTexture(128, 128, [](int x, int y) {
        static const ValueNoise n(41);
        // Four slabs a tile, each a shade of its own, with dark joints between.
        const bool joint = x % 64 < 2 || y % 64 < 2;
        // x / 64 and y / 64 are 0 or 1 here, so all pixels of a slab share one draw and differ
        // from the next slab by at most 0.12.
        const float slab = 0.06f * (n.random(x / 64, y / 64) * 2.0f - 1.0f);
        const float speck = 0.07f * (n.random(x, y) * 2.0f - 1.0f);
        return grey(joint ? 0.55f : 0.88f + slab + speck + 0.04f * grain(n, x, y, 128, 8));
    });
}

std::shared_ptr<Texture> dirt() {
    // Across (u) the road, along (v) it: two worn ruts where the wheels run, stones between.
    return paintedTexture(64, 128, [](int x, int y) {
        static const ValueNoise n(53);
        const float u = static_cast<float>(x) / 64.0f;
        // Two bell curves centred at u 0.35 and 0.65, about pixels 22 and 42. Each falls to 37% at
        // 0.06 from its centre, roughly 4 pixels; the middle of a rut is 0.16 darker.
        const float rut = std::exp(-std::pow((u - 0.35f) / 0.06f, 2.0f)) + std::exp(-std::pow((u - 0.65f) / 0.06f, 2.0f));
        const float stone = n.random(x, y) > 0.93f ? 0.25f : 0.0f;
        return grey(0.92f - 0.16f * rut + 0.10f * grain(n, x, y, 64, 4) + stone);
    });
}

std::shared_ptr<Texture> gravel() {
    return paintedTexture(64, 128, [](int x, int y) {
        static const ValueNoise n(67);
        const float r = n.random(x, y);
        // About a fifth of the pixels go lighter and a fifth darker by the same amount, so the
        // average stays near 0.86.
        const float stones = r > 0.8f ? 0.18f : r < 0.2f ? -0.18f : 0.0f;
        return grey(0.86f + stones + 0.06f * grain(n, x, y, 64, 8));
    });
}

} // namespace

// Every name listed needs its branch in detail(), or a caller that walks the list gets nullptr.
const std::vector<std::string>& GroundTextures::detailNames() {
    static const std::vector<std::string> kNames{"grass", "sand", "forest", "concrete"};
    return kNames;
}

std::shared_ptr<Texture> GroundTextures::detail(const std::string& name) {
    if (name == "grass") return grass();
    if (name == "sand") return sand();
    if (name == "forest") return forest();
    if (name == "concrete") return concrete();
    return nullptr;
}

std::shared_ptr<Texture> GroundTextures::surface(const std::string& surface) {
    if (surface == "dirt") return dirt();
    if (surface == "gravel") return gravel();
    if (surface == "sand") return sand();
    if (surface == "grass") return grass();
    return nullptr;
}

std::shared_ptr<Texture> GroundTextures::chevrons() {
    return paintedTexture(64, 64, [](int x, int y) {
        if (x < 3 || x > 60) return Vec4(0.12f, 0.12f, 0.12f, 1.0f);
        // A ">" pointing along +v, two to a tile.
        const float u = std::fabs(static_cast<float>(x) - 31.5f) / 32.0f;
        // Adding u makes the edges run ahead in phase, so a band lies up to 23 rows lower there
        // than at the centre, which forms the point. Colours switch every 16 rows: at the centre
        // row 0 is yellow and row 16 black.
        const float v = static_cast<float>(y) / 32.0f + u * 0.8f;
        const bool yellow = static_cast<int>(std::floor(v * 2.0f)) % 2 == 0;
        return yellow ? Vec4(0.98f, 0.80f, 0.10f, 1.0f) : Vec4(0.10f, 0.10f, 0.10f, 1.0f);
    });
}

std::shared_ptr<Texture> GroundTextures::chequers(int columns, int rows) {
    // Eight pixels a square, so 3 by 2 squares give 24 x 16 pixels. Counts below 1 are raised to 1
    // to avoid an empty texture.
    auto t = paintedTexture(std::max(1, columns) * 8, std::max(1, rows) * 8,
                     [](int x, int y) { return grey(((x / 8) + (y / 8)) % 2 == 0 ? 0.95f : 0.08f); });
    t->mipmaps = false;  // crisp squares when seen close; they are never seen small enough to shimmer
    return t;
}

std::shared_ptr<Texture> GroundTextures::ripples() {
    return paintedTexture(64, 64, [](int x, int y) {
        static const ValueNoise n(79);
        return grey(0.90f + 0.10f * grain(n, x, y, 64, 4));
    });
}

} // namespace skid
