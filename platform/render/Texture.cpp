/*
 * Keeps an image's size, bytes and version in step, whether the bytes are given outright or made
 * by a painter. Reads go through paint(), which runs the painter only if its bytes are not there.
 * Writes raise the version, while painting and releasing leave it alone because the picture is the
 * same.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace skid {

namespace {
// Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
} // namespace

Texture::Texture(int width, int height, const Vec4& fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = toByte(fill.r);
        pixels_[i + 1] = toByte(fill.g);
        pixels_[i + 2] = toByte(fill.b);
        pixels_[i + 3] = toByte(fill.a);
    }
}

// Alpha is (1 - r) squared, r being the distance from the centre: 1 in the middle, 0.25 halfway
// out, 0 at the rim and in the corners. The painter runs later, so it holds n by value.
std::shared_ptr<Texture> Texture::softDisc(int size) {
    const int n = std::max(size, 2);
    auto t = std::make_shared<Texture>();
    t->repeat = false;
    t->whiteWithAlpha = true;
    t->setPixelSource(n, n, [n] {
        std::vector<uint8_t> px(static_cast<size_t>(n) * static_cast<size_t>(n) * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The half texel samples at texel centres, which keeps the disc symmetric.
                const Vec2 at = (Vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) / static_cast<float>(n);
                const float a = clamp01(1.0f - glm::length(at * 2.0f - 1.0f));
                px[static_cast<size_t>(y * n + x) * 4 + 3] = toByte(a * a);
            }
        return px;
    });
    return t;
}

const std::vector<uint8_t>& Texture::pixels() const {
    paint();
    return pixels_;
}

void Texture::paint() const {
    if (!painter_ || painted_) return;
    pixels_ = painter_();
    // Forces the size that pixel() indexes by, whatever length the painter returned.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    painted_ = true;
}

void Texture::releasePixels() const {
    if (!painter_ || !painted_) return;
    pixels_ = {};
    // paint() goes by this flag, so the next read runs the painter again.
    painted_ = false;
}

Vec4 Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Vec4(0.0f);
    paint();
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Vec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

void Texture::setPixel(int x, int y, const Vec4& rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Paint first: once the painter is dropped, the other texels could not be made.
    paint();
    painter_ = nullptr;  // the image is no longer the painter's to make again
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[i] = toByte(rgba.r);
    pixels_[i + 1] = toByte(rgba.g);
    pixels_[i + 2] = toByte(rgba.b);
    pixels_[i + 3] = toByte(rgba.a);
    ++version_;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    pixels_ = std::move(rgba);
    painter_ = nullptr;
    ++version_;
}

void Texture::setPixelSource(int width, int height, Painter paint) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.clear();
    painter_ = std::move(paint);
    painted_ = false;
    // With no painter given, the image is transparent black at once.
    if (!painter_) pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    ++version_;
}

} // namespace skid
