#pragma once
// Scene-wide look: sky gradient, fog and ambient light. Designer values; the scene builder
// fills them from data.
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace skid {

struct RenderSettings {
    Vec3 skyZenith{0.22f, 0.42f, 0.78f};
    Vec3 skyHorizon{0.70f, 0.80f, 0.90f};
    Vec3 groundColor{0.35f, 0.33f, 0.30f};   // below the horizon and the ambient from below
    Vec3 ambientSky{0.42f, 0.47f, 0.55f};    // ambient from above
    bool fog = true;
    Vec3 fogColor{0.70f, 0.80f, 0.90f};
    float fogStart = 60.0f;   // metres
    float fogEnd = 400.0f;    // metres
    float shadowDistance = 60.0f;  // metres around the camera covered by the sun's shadow map
    // How strongly direct sunlight drowns point and spot lights on the surfaces it reaches: a
    // surface whose sunlight (luminance) times this reaches 1 shows none of them. 0: lamps
    // light sunlit surfaces as they light shaded ones.
    float sunOutshinesLamps = 0.0f;
    // Clouds on a sheet high above, seen through the sky: the texture's alpha is their cover,
    // its colour their shading. None: a clear sky.
    std::shared_ptr<Texture> clouds;
    float cloudScale = 0.25f;           // texture repeats per unit of the sky sheet
    Vec2 cloudDrift{0.0020f, 0.0006f};  // texture units per second of scaled time
};

} // namespace skid
