#pragma once
// How a surface looks. Shared between renderers; changing a field shows on the next frame.
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace skid {

class Material {
public:
    Vec4 color{1.0f};                  // multiplies the texture and the vertex colour
    std::shared_ptr<Texture> texture;  // none: plain colour
    // Blend with the vertex colour's alpha as coverage (skid marks, particles); drawn after
    // opaque surfaces, without writing depth.
    bool vertexAlphaBlend = false;
    Vec3 emissive{0.0f};               // added light, unaffected by the sun (lamps, screens)
    bool lit = true;                   // false: colour as is (sky props, markers)
    float specular = 0.2f;             // highlight strength 0 ... 1
    float uvScale = 1.0f;              // texture repeats per uv unit
};

} // namespace skid
