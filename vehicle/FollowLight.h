#pragma once
// A light trail that shows only while its light shines: once per rendered frame the trail
// renderer `tr` is enabled exactly when `target` gives light, that is when it is switched
// on (police lights flash by switching their lights) and its intensity is above 0.2 (brake
// lights dim by intensity).
#include "platform/core/Component.h"

namespace skid {

class Light;
class TrailRenderer;

class FollowLight : public Component {
public:
    static constexpr float kMinIntensity = 0.2f;

    Light* target = nullptr;
    TrailRenderer* tr = nullptr;

protected:
    void update() override;
};

} // namespace skid
