#pragma once
// An RGBA8 image on the CPU (rows top to bottom). The renderer uploads it on first use and
// again when the version moves; headless runs keep only the pixels.
//
// The pixels may also come from a painter that runs the first time anything reads them
// (sprites and font atlases drawn by code): a headless run, which never draws, never pays for
// them, and once they are on the GPU the renderer lets them go (releasePixels) until
// something reads them again. One game thread, so no locks.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace skid {

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, const Vec4& fill = Vec4(1.0f));

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const;

    Vec4 pixel(int x, int y) const;
    void setPixel(int x, int y, const Vec4& rgba);
    // Replaces the whole image; `rgba` must hold width * height * 4 bytes.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    // The image is `width` x `height`; `paint` makes its bytes (as setPixels takes them) when
    // they are first read.
    using Painter = std::function<std::vector<uint8_t>()>;
    void setPixelSource(int width, int height, Painter paint);
    // Forgets the pixels of an image its painter can make again (not one changed since it was
    // painted); the next read paints them anew. The version does not move.
    void releasePixels() const;

    // A white disc with a soft edge in alpha, `size` texels across, painted when first read
    // (particles, lamp halos). Each caller gets its own: one shared by all would be global state.
    static std::shared_ptr<Texture> softDisc(int size = 64);

    bool repeat = true;    // wrap instead of clamping at the edges
    bool mipmaps = true;   // off for UI sprites and font atlases
    // White with the picture in alpha (font atlases): the GPU keeps one byte a texel instead
    // of four, and the colour channels read as white.
    bool whiteWithAlpha = false;
    uint64_t version() const { return version_; }

private:
    void paint() const;

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    Painter painter_;             // kept while the pixels are what it paints
    mutable bool painted_ = false;
    uint64_t version_ = 1;
};

} // namespace skid
