#pragma once
// Plays an AnimatorController on a Skeleton whose root bone is this object. Once per rendered
// frame (late, after the game's per-frame work has set the parameters) it advances the state
// machine, samples the current state's motion (cross-fading from the pose it left), runs the
// inverse-kinematics pass and writes every bone's local pose.
//
// The IK pass: after the pose is sampled and before it is applied, onIK() runs on this
// object's components and on every IK listener; they set goals for the hands and feet. Goal
// weights stay as set; goal positions and rotations hold for the one pass they were set in,
// and a goal with weight but no position (or rotation) this pass is the animated pose. The
// limbs are solved by solveTwoBoneIK with the animated knee or elbow as the bend hint. IK
// works on unscaled bones.
//
// Switched off (setEnabled(false)) the bones are left alone, as a ragdoll needs them; the
// state and the parameters are kept for when it is switched on again.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationPose.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AvatarIKGoal.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/Component.h"

namespace skid {

class AnimationClip;

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    std::shared_ptr<const Skeleton> skeleton;

    // ---- Parameters. A name the controller does not have is ignored (and logged once).
    void setFloat(std::string_view name, float value);
    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int value);
    float getFloat(std::string_view name) const;
    bool getBool(std::string_view name) const;
    int getInteger(std::string_view name) const;

    // ---- States
    // Jumps to the state's start at once, without a fade. An unknown state changes nothing.
    void Play(std::string_view state);
    const std::string& currentStateName() const;
    bool inTransition() const { return pass_.fading; }
    // How far the current state has played, in passes of its motion.
    float stateTime() const { return pass_.stateTime; }

    // ---- Inverse kinematics
    void setIKPosition(AvatarIKGoal goal, const Vec3& worldPosition);
    void setIKRotation(AvatarIKGoal goal, const Quat& worldRotation);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    float ikPositionWeight(AvatarIKGoal goal) const { return goals_[index(goal)].positionWeight; }
    float ikRotationWeight(AvatarIKGoal goal) const { return goals_[index(goal)].rotationWeight; }
    // Components elsewhere (the bike's) whose onIK() runs in every pass. A listener removes
    // itself before it goes.
    void addIKListener(Component& listener);
    void removeIKListener(Component& listener);

    // One frame of dt seconds: advance, sample, IK pass, pose. The loop calls it late in the
    // frame; tools and benchmarks may call it directly.
    void evaluate(float dt);

    // Set when nothing draws the skeleton (a run without a screen). Each frame then moves the
    // state machine on and takes the IK goals as before, but samples the pose and moves the
    // bones only when pose() is called (by whatever hands them to the physics: a thrown
    // rider's ragdoll), which poses them exactly as that frame would have.
    bool poseOnDemand = false;
    // Poses the bones from the last frame's pass if it left them alone; nothing to do otherwise.
    void pose();
    // The transform of bone i (nullptr when it was not found under this object).
    Transform* bone(int i) const;

protected:
    void onCreated() override;
    void lateUpdate() override;

private:
    struct Goal {
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        bool positionSet = false;
        bool rotationSet = false;
    };
    struct ClipBinding {
        const AnimationClip* clip;
        std::vector<int> trackOfBone;  // -1: the clip leaves the bone as bound
    };
    struct Leaf {
        const ClipBinding* binding;
        float weight;
    };
    // What one pass samples: the state's leaves, how far it has played, and its fade.
    struct Pass {
        std::vector<Leaf> leaves;
        float stateTime = 0.0f;
        bool fading = false;
        float fadeTime = 0.0f;
        float fadeDuration = 0.0f;
    };

    static size_t index(AvatarIKGoal g) { return static_cast<size_t>(g); }
    bool bind();
    void bindClips(const AnimationMotion& motion);
    const ClipBinding* bindingOf(const AnimationClip* clip) const;
    int parameterIndex(std::string_view name) const;
    void setParameter(std::string_view name, float value);
    float parameterValue(std::string_view name) const;

    void collectLeaves(const AnimationMotion& m, float weight);
    float leavesLength() const;
    void advance(float dt);
    bool transitionFires(const AnimatorTransition& t) const;
    void startState(int state, float fade);
    void sample(const Pass& pass);
    // Samples the last pass if it was left unsampled (posed on demand).
    void sampleWaitingPass();
    void forwardKinematics();
    void takeGoals();
    void solveGoals();
    void solveGoal(AvatarIKGoal goal);
    void applyPose();

    // Bound to the skeleton and the controller.
    const Skeleton* boundSkeleton_ = nullptr;
    const AnimatorController* boundController_ = nullptr;
    std::vector<Transform*> bones_;
    std::vector<Vec3> bindPosition_;
    std::vector<Quat> bindRotation_;
    std::vector<Vec3> bindScale_;
    std::vector<ClipBinding> clips_;
    std::vector<float> values_;
    mutable std::vector<std::string> unknownNames_;  // logged once each

    // The state machine, and this frame's pass of it.
    int state_ = -1;
    Pass pass_;

    // This frame's work.
    AnimationPose pose_;      // sampled (and faded), before IK
    AnimationPose fadeFrom_;  // the pose a transition leaves
    AnimationPose scratch_;
    std::vector<Vec3> localPosition_;
    std::vector<Quat> localRotation_;
    std::vector<Vec3> localScale_;
    std::vector<Vec3> worldPosition_;
    std::vector<Quat> worldRotation_;
    std::array<Goal, kIKGoalCount> goals_{};
    std::vector<Component*> listeners_;
    // A pass whose bones wait for pose(): where the skeleton's parent stood in it.
    bool posePending_ = false;
    bool sampleWaits_ = false;  // unsampled_ holds the pass whose pose waits
    Pass unsampled_;
    Vec3 rootPosition_{0.0f};
    Quat rootRotation_{1, 0, 0, 0};
};

} // namespace skid
