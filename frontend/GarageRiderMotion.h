#pragma once
// The garage rider's animation controller: a rest state "No_Animation" and six idles chosen by
// the integer parameter "RiderAnimation" (0 to 5; -1 keeps the rider at rest), each played
// once and ending back at rest, as the garage's idle chooser expects of the rider model. The
// idles move the model's limbs by hand-written curves: wave, look round, stretch, shift the
// weight, check the watch, bounce on the knees.
//
// It answers the three calls the idle chooser makes of any animation controller (the current
// state's name, Play, setInteger); once the skeletal rider plays its own idle clips the
// chooser drives that instead.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace skid {

class Transform;

class GarageRiderMotion : public Component {
public:
    static constexpr std::string_view kRestState = "No_Animation";
    static constexpr std::string_view kParameter = "RiderAnimation";
    static constexpr int kIdles = 6;

    // The limbs the idles move, each about its own pivot (shoulders, hips, neck).
    Transform* hips = nullptr;
    Transform* head = nullptr;
    Transform* leftArm = nullptr;
    Transform* rightArm = nullptr;
    Transform* leftLeg = nullptr;
    Transform* rightLeg = nullptr;
    float restHold = 0.6f;     // s at rest before an idle may start
    float idleSeconds = 2.6f;  // length of one idle

    const std::string& currentStateName() const { return state_; }
    // Jumps to "No_Animation" or "Idle_0" ... "Idle_5"; any other name changes nothing.
    void Play(std::string_view state);
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    const std::string& name() const { return name_; }

protected:
    void onStart() override;
    void update() override;

private:
    struct Rest {
        Quat rotation{1, 0, 0, 0};
        Vec3 position{0.0f};
    };
    std::array<Transform*, 6> limbs() const;
    void pose(int idle, float t);
    void restPose();
    const Rest& rest(const Transform* limb) const;

    std::string name_ = "GarageRider";
    std::string state_{kRestState};
    int parameter_ = 0;
    int idle_ = -1;         // the idle playing, -1 at rest
    float time_ = 0.0f;     // s in the current state
    std::array<Rest, 6> rest_{};
    bool haveRest_ = false;
};

} // namespace skid
