#pragma once
// The camera fly-in of the countdown: on the chase camera's object, enabled from the level's
// set-up until "GO!". Each frame the camera moves and turns the fraction
// f = clamp01(lerpSpeed * dt) of the way to the fly-in point it heads for; the countdown
// moves it on to the next point each second.
//
// It keeps time with the countdown, so it sounds it too: a beep as it starts ("3") and at
// each next point ("2", "1"), and the "GO!" beep when the countdown switches it off.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace skid {

class AudioSource;
class Transform;

class Starting_Effect : public Component {
public:
    std::vector<Transform*> allPoints;  // the fly-in points (children of the bike's "Cam_Points")
    int32_t currentIndex = 0;           // the point the camera is heading for
    float lerpSpeed = 10.0f;            // per second
    AudioSource* countdownBeep = nullptr;  // optional
    AudioSource* goBeep = nullptr;         // optional

    void NextPos();
    // The point the camera heads for: the current one, or the last that exists (a bike with
    // fewer points than the countdown has steps stays at its last one); none without points.
    Transform* target() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

} // namespace skid
