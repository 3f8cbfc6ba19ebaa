#pragma once
// A sheet of fair-weather clouds for the sky: white heaps with grey undersides scattered over
// blue, tiling, painted by code when the renderer first needs it. `cover` 0 ... 1 is the share
// of the sheet they fill.
#include <cstdint>
#include <memory>

#include "platform/render/Texture.h"

namespace skid {

class CloudTexture {
public:
    static std::shared_ptr<Texture> paint(float cover, uint32_t seed = 5);
};

} // namespace skid
