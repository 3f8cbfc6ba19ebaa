#pragma once
// An RGBA8 image on the CPU (rows top to bottom). The renderer uploads it on first use and
// again when the version moves; headless runs keep only the pixels.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace skid {

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, const Vec4& fill = Vec4(1.0f));

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    Vec4 pixel(int x, int y) const;
    void setPixel(int x, int y, const Vec4& rgba);
    // Replaces the whole image; `rgba` must hold width * height * 4 bytes.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);

    bool repeat = true;    // wrap instead of clamping at the edges
    bool mipmaps = true;   // off for UI sprites and font atlases
    uint64_t version() const { return version_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

} // namespace skid
