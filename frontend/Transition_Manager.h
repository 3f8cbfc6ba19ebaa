#pragma once
// A camera tour between fixed points: the camera starts on the first point and glides to the
// next at each press of N, back to the first after the last. Each frame it closes the fraction
// lerpSpeed x frame time of what is left (position in a straight line, each Euler angle along
// the shorter arc), so it slows into every point and never overshoots.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace skid {

class Camera;
class Transform;

class Transition_Manager : public Component {
public:
    std::vector<Transform*> allPoints;
    int32_t currentIndex = 0;
    float lerpSpeed = 10.0f;
    Camera* theCam = nullptr;

protected:
    void onStart() override;
    void update() override;

private:
    const Transform* point(int32_t index) const;
};

} // namespace skid
