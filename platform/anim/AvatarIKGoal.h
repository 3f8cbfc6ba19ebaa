#pragma once
namespace skid {

// The four goals of the inverse-kinematics pass.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kIKGoalCount = 4;

} // namespace skid
