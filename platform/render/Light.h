#pragma once
// A light on its object: the transform's forward is the direction of directional and spot
// lights. The first active directional light is the sun and casts the shadows.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Vec3 color{1.0f};
    float intensity = 1.0f;   // brake lights animate this
    float range = 10.0f;      // metres; point and spot light reach zero here
    float spotAngle = 30.0f;  // full cone angle, degrees
    bool shadows = true;      // directional only
};

} // namespace skid
