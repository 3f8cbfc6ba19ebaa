/*
 * Paints the UI's shapes from formulas. Each draw function gives a signed distance in pixels, and
 * rasterise() turns it into white pixels whose alpha says how much of the pixel is covered. The
 * smaller of two distances joins shapes, and the larger of one and another's negative cuts a hole.
 * Sizes are mostly fractions of the texture's side, and image y runs down.
 */
#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace skid {

namespace {

// Signed distance (pixels, negative inside) → texture with a one-pixel soft edge.
using Field = std::function<float(Vec2)>;

// Painted when first read (the renderer's upload): headless runs never draw a sprite.
std::shared_ptr<Texture> rasterise(int w, int h, Field sdf) {
    auto t = std::make_shared<Texture>();
    t->mipmaps = false;
    t->repeat = false;
    t->whiteWithAlpha = true;
    // The function runs after rasterise() has returned, so it owns its copies of the size and the
    // field. The fields in turn must capture by value.
    t->setPixelSource(w, h, [w, h, sdf = std::move(sdf)] {
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Samples the middle of the pixel, not its corner.
                const float d = sdf(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                // Half a pixel inside the edge is opaque, half a pixel outside is clear, and on
                // the edge alpha is 0.5, stored as 128.
                const float a = clamp01(0.5f - d);
                px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] =
                    static_cast<uint8_t>(a * 255.0f + 0.5f);
            }
        return px;
    });
    return t;
}

// q measures from a box shrunk by r, and taking r off at the end rounds the corners. For half (10,
// 5) and r 2, the centre has q (-8, -3) and the result -3 - 2 = -5, the depth to the nearest side.
// r must not exceed the smaller half.
float roundedBox(Vec2 p, Vec2 centre, Vec2 half, float r) {
    const Vec2 q = glm::abs(p - centre) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    // Clamping keeps the nearest point between the ends. a and b must differ, or this divides by
    // zero.
    const float h = clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}

// Convex or star polygon by the even-odd rule, with distance to the nearest edge.
float polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = 1e9f;
    bool inside = false;
    // j starts at the last point, so the outline closes itself.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, segment(p, v[j], v[i], 0.0f));
        // Only edges with ends on different sides of p.y count, so a shared corner is not counted
        // twice and the division below never meets a level edge.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

} // namespace

std::shared_ptr<Texture> UiSprites::drawBar(int size) {
    // A size of 256 gives 256 by 64. The radius equals the half height of 31, so the ends are half
    // circles, and the pixel left free holds the soft edge.
    const float w = static_cast<float>(size), h = std::max(4.0f, w / 4.0f);
    return rasterise(size, static_cast<int>(h), [=](Vec2 p) {
        return roundedBox(p, {w / 2, h / 2}, {w / 2 - 1, h / 2 - 1}, h / 2 - 1);
    });
}

std::shared_ptr<Texture> UiSprites::drawRoundButton(int size) {
    const float s = static_cast<float>(size);
    return rasterise(size, size, [=](Vec2 p) { return glm::length(p - Vec2(s / 2)) - (s / 2 - 1); });
}

std::shared_ptr<Texture> UiSprites::drawRing(int size) {
    const float s = static_cast<float>(size);
    // The band is s * 0.06 to each side of a circle of radius s * 0.42, so it runs from 0.36 to
    // 0.48 of the size.
    return rasterise(size, size, [=](Vec2 p) { return std::abs(glm::length(p - Vec2(s / 2)) - s * 0.42f) - s * 0.06f; });
}

// Points left from the centre: turned by -(needle angle) it sweeps from lower left over
// the top to lower right as the angle grows, like a tachometer.
std::shared_ptr<Texture> UiSprites::drawNeedle(int size) {
    const float s = static_cast<float>(size);
    const Vec2 c(s / 2);
    const std::vector<Vec2> blade = {{c.x + s * 0.06f, c.y - s * 0.035f}, {2, c.y - 1}, {2, c.y + 1},
                                     {c.x + s * 0.06f, c.y + s * 0.035f}};
    return rasterise(size, size, [=](Vec2 p) { return std::min(polygon(p, blade), glm::length(p - c) - s * 0.07f); });
}

// Points up.
std::shared_ptr<Texture> UiSprites::drawArrow(int size) {
    const float s = static_cast<float>(size);
    const std::vector<Vec2> tip = {{s * 0.5f, s * 0.08f}, {s * 0.9f, s * 0.5f}, {s * 0.1f, s * 0.5f}};
    return rasterise(size, size, [=](Vec2 p) {
        const float head = polygon(p, tip);
        // The shaft starts at 0.46 of the height, above the head's base at 0.5, so the two overlap
        // without a seam.
        const float shaft = roundedBox(p, {s * 0.5f, s * 0.68f}, {s * 0.14f, s * 0.22f}, s * 0.03f);
        return std::min(head, shaft);
    });
}

std::shared_ptr<Texture> UiSprites::drawStar(int size) {
    const float s = static_cast<float>(size);
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, alternating outer and inner. Starting at -90 degrees puts
        // the first tip at the top, at 0.53 - 0.48 = 0.05 of the height.
        const float a = static_cast<float>(i) * kPi / 5.0f - kPi / 2.0f;
        const float r = (i % 2 ? 0.2f : 0.48f) * s;
        v.emplace_back(s / 2 + std::cos(a) * r, s * 0.53f + std::sin(a) * r);
    }
    return rasterise(size, size, [v](Vec2 p) { return polygon(p, v); });
}

std::shared_ptr<Texture> UiSprites::drawPadlock(int size) {
    const float s = static_cast<float>(size);
    return rasterise(size, size, [=](Vec2 p) {
        const float body = roundedBox(p, {s * 0.5f, s * 0.68f}, {s * 0.36f, s * 0.26f}, s * 0.06f);
        const Vec2 q = p - Vec2(s * 0.5f, s * 0.42f);
        // Shackle: the upper half of a ring (image y runs down), then straight legs into the body.
        const float shackle = q.y < 0.0f ? std::abs(glm::length(q) - s * 0.22f) - s * 0.06f
                                         : std::abs(std::abs(q.x) - s * 0.22f) - s * 0.06f;
        const float keyhole = glm::length(p - Vec2(s * 0.5f, s * 0.66f)) - s * 0.06f;
        const float lock = std::min(body, shackle);
        // At the keyhole's centre the negated distance is s * 0.06, about 7.7 pixels at 128, so it
        // is fully clear.
        return std::max(lock, -keyhole);
    });
}

// Nothing is cached: each call makes a new set of textures.
UiSprites UiSprites::make() {
    UiSprites s;
    s.white = std::make_shared<Texture>(4, 4, Vec4(1.0f));
    s.white->mipmaps = false;
    s.bar = drawBar(256);
    s.roundButton = drawRoundButton(128);
    s.ring = drawRing(128);
    s.needle = drawNeedle(128);
    s.arrow = drawArrow(128);
    s.star = drawStar(128);
    s.padlock = drawPadlock(128);
    return s;
}

} // namespace skid
