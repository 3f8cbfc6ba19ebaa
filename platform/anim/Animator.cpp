/*
 * Turns the controller's current state into bone transforms once a frame. bind() ties clips and
 * parameters to the skeleton, advance() moves the state machine and gathers weighted clips into
 * pass_, sample() mixes them into pose_, and takeGoals() lets the hooks set IK goals. pose() then
 * works out world transforms, bends the limbs onto their goals and writes the bones. When posing
 * on demand, the pass is kept in unsampled_ and the later steps wait until pose() is called or a
 * transition or rebinding needs the sampled pose.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/TwoBoneIK.h"
#include "platform/core/Engine.h"

namespace skid {

namespace {
constexpr float kShortestMotion = 1e-3f;  // s: keeps a state's time step finite
// currentStateName() returns a reference, so its answer for no state must outlive the call.
const std::string kNoState;
} // namespace

void Animator::onCreated() { bind(); }

void Animator::lateUpdate() {
    const float dt = engine().time().deltaTime();
    if (!poseOnDemand) return evaluate(dt);
    if (!std::isfinite(dt) || dt < 0.0f || !bind()) return;
    advance(dt);
    // Most passes are never posed: the pose is sampled only if pose() or a fade asks for it.
    unsampled_ = pass_;
    // advance() rewrites pass_ next frame, so the waiting pass needs its own copy. A sample
    // depends only on its pass and fadeFrom_, so the passes skipped in between leave no gap in a
    // fade.
    sampleWaits_ = true;
    takeGoals();
    posePending_ = true;
}

Transform* Animator::bone(int i) const {
    return i >= 0 && i < static_cast<int>(bones_.size()) ? bones_[static_cast<size_t>(i)] : nullptr;
}

// ---- Binding ---------------------------------------------------------------------------------

// Finds the bones and takes their bind pose once per skeleton (the pose they are built in);
// a new controller only binds its clips and parameters.
bool Animator::bind() {
    if (!skeleton || !controller || skeleton->bones.empty()) return false;
    // A waiting pass samples the clips it was bound to, before they go.
    if (boundSkeleton_ != skeleton.get() || boundController_ != controller.get()) sampleWaitingPass();
    if (boundSkeleton_ != skeleton.get()) {
        const size_t n = skeleton->bones.size();
        bones_.assign(n, nullptr);
        bindPosition_.assign(n, Vec3(0.0f));
        bindRotation_.assign(n, Quat(1, 0, 0, 0));
        bindScale_.assign(n, Vec3(1.0f));
        for (size_t i = 0; i < n; ++i) {
            // Bone 0 is this object whatever its name; the others are looked up by name below it.
            // A missing bone keeps its slot as nullptr with an identity bind pose, so indices
            // still match the skeleton's.
            Transform* t = i == 0 ? &transform() : transform().findDeep(skeleton->bones[i].name);
            bones_[i] = t;
            if (!t) {
                log("Animator on \"" + gameObject().name() + "\": no bone \"" + skeleton->bones[i].name + "\"");
                continue;
            }
            bindPosition_[i] = t->localPosition();
            bindRotation_[i] = t->localRotation();
            bindScale_[i] = t->localScale();
        }
        pose_.reset(n);
        fadeFrom_.reset(n);
        scratch_.reset(n);
        localPosition_ = bindPosition_;
        localRotation_ = bindRotation_;
        localScale_ = bindScale_;
        worldPosition_.assign(n, Vec3(0.0f));
        worldRotation_.assign(n, Quat(1, 0, 0, 0));
        boundSkeleton_ = skeleton.get();
        // Clip bindings are indexed by skeleton bone, so a new skeleton forces the block below to
        // run even for the same controller. That also returns the parameters to their defaults and
        // the machine to its default state.
        boundController_ = nullptr;
    }
    if (boundController_ != controller.get()) {
        // Leaves point into clips_, so it is filled completely here, before advance() collects new
        // ones. Adding a clip at another time could move the elements under those pointers.
        clips_.clear();
        for (const AnimatorState& s : controller->states) bindClips(s.motion);
        values_.clear();
        for (const AnimatorParameter& p : controller->parameters) values_.push_back(p.defaultValue);
        // A default outside the list is pulled to the nearest state: 5 with three states gives 2.
        // A controller without states gives -1, which makes bind() report failure and keeps
        // advance() from indexing an empty list.
        state_ = controller->states.empty() ? -1 : std::clamp(controller->defaultState, 0,
                                                               static_cast<int>(controller->states.size()) - 1);
        pass_.stateTime = 0.0f;
        pass_.fading = false;
        boundController_ = controller.get();
    }
    return state_ >= 0;
}

// Walks the motion tree and binds each clip once, however many motions share it. Tracks for bones
// the skeleton lacks are dropped; if two tracks name one bone, the later one wins.
void Animator::bindClips(const AnimationMotion& m) {
    if (m.clip && !bindingOf(m.clip.get())) {
        ClipBinding b{m.clip.get(), std::vector<int>(skeleton->bones.size(), -1)};
        for (size_t t = 0; t < m.clip->tracks.size(); ++t) {
            const int bone = skeleton->find(m.clip->tracks[t].bone);
            if (bone >= 0) b.trackOfBone[static_cast<size_t>(bone)] = static_cast<int>(t);
        }
        clips_.push_back(std::move(b));
    }
    for (const AnimationMotion::Child& c : m.children) bindClips(c.motion);
}

const Animator::ClipBinding* Animator::bindingOf(const AnimationClip* clip) const {
    for (const ClipBinding& b : clips_)
        if (b.clip == clip) return &b;
    return nullptr;
}

// ---- Parameters --------------------------------------------------------------------------------

int Animator::parameterIndex(std::string_view name) const {
    const int i = controller ? controller->findParameter(name) : -1;
    if (i < 0 && std::find(unknownNames_.begin(), unknownNames_.end(), name) == unknownNames_.end()) {
        unknownNames_.emplace_back(name);
        log("Animator on \"" + gameObject().name() + "\": no parameter \"" + std::string(name) + "\"");
    }
    return i;
}

void Animator::setParameter(std::string_view name, float value) {
    // A NaN stored here would spread through the blend weights into the whole pose. Binding comes
    // first because it fills values_ with defaults, which would overwrite a value set earlier.
    if (!std::isfinite(value) || !bind()) return;
    const int i = parameterIndex(name);
    if (i >= 0 && static_cast<size_t>(i) < values_.size()) values_[static_cast<size_t>(i)] = value;
}

float Animator::parameterValue(std::string_view name) const {
    const int i = parameterIndex(name);
    if (i < 0) return 0.0f;
    // Before the first binding the designed default is the value.
    if (static_cast<size_t>(i) >= values_.size()) return controller->parameters[static_cast<size_t>(i)].defaultValue;
    return values_[static_cast<size_t>(i)];
}

void Animator::setFloat(std::string_view name, float value) { setParameter(name, value); }
void Animator::setBool(std::string_view name, bool value) { setParameter(name, value ? 1.0f : 0.0f); }
void Animator::setInteger(std::string_view name, int value) { setParameter(name, static_cast<float>(value)); }
float Animator::getFloat(std::string_view name) const { return parameterValue(name); }
bool Animator::getBool(std::string_view name) const { return parameterValue(name) != 0.0f; }
// Values are stored as floats, so reading rounds to the nearest integer: 2.6 set with setFloat()
// reads as 3.
int Animator::getInteger(std::string_view name) const { return static_cast<int>(std::lround(parameterValue(name))); }

// ---- States ------------------------------------------------------------------------------------

void Animator::Play(std::string_view state) {
    if (!bind()) return;
    const int i = controller->findState(state);
    if (i < 0) {
        log("Animator on \"" + gameObject().name() + "\": no state \"" + std::string(state) + "\"");
        return;
    }
    // Only the machine changes here; the bones follow at the next pass. Clearing the fade as well
    // stops an older transition from blending into the new state.
    state_ = i;
    pass_.stateTime = 0.0f;
    pass_.fading = false;
}

const std::string& Animator::currentStateName() const {
    if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return kNoState;
    return controller->states[static_cast<size_t>(state_)].name;
}

// Flattens nested blends into clips with weights, each level splitting the weight it was given.
// Zero weights are pruned, so a value exactly on a threshold yields only the motion at that
// threshold.
void Animator::collectLeaves(const AnimationMotion& m, float weight) {
    if (weight <= 0.0f) return;
    if (m.clip) {
        if (const ClipBinding* b = bindingOf(m.clip.get())) pass_.leaves.push_back({b, weight});
        return;
    }
    if (!m.isBlend() || m.children.empty()) return;
    const float v = static_cast<size_t>(m.parameter) < values_.size() ? values_[static_cast<size_t>(m.parameter)] : 0.0f;
    const auto& c = m.children;
    if (v <= c.front().threshold || c.size() == 1) return collectLeaves(c.front().motion, weight);
    if (v >= c.back().threshold) return collectLeaves(c.back().motion, weight);
    // The end cases have returned, so the search stops inside the list. With thresholds 0, 10, 30
    // and value 15 it stops at i = 2: span is 20, f is 0.25, and the motions at 10 and 30 get 0.75
    // and 0.25 of the weight.
    size_t i = 1;
    while (v > c[i].threshold) ++i;
    const float span = c[i].threshold - c[i - 1].threshold;
    const float f = span > 0.0f ? (v - c[i - 1].threshold) / span : 1.0f;
    collectLeaves(c[i - 1].motion, weight * (1.0f - f));
    collectLeaves(c[i].motion, weight * f);
}

// The length of one pass of the blended motion: the leaves' lengths by their weights.
float Animator::leavesLength() const {
    float sum = 0.0f, weights = 0.0f;
    for (const Leaf& l : pass_.leaves) {
        sum += l.binding->clip->length * l.weight;
        weights += l.weight;
    }
    // Clips of 1.0 s at weight 0.75 and 0.6 s at 0.25 give a pass of 0.9 s. With no leaves a pass
    // counts as one second, so state time still runs and exit times can be reached.
    return weights > 0.0f ? std::max(sum / weights, kShortestMotion) : 1.0f;
}

bool Animator::transitionFires(const AnimatorTransition& t) const {
    // An Any State transition never re-enters the state already playing, or it would restart it
    // each frame while its conditions held. A transition that names its own state as both ends may
    // restart it.
    if (t.from == AnimatorTransition::kAnyState ? t.to == state_ : t.from != state_) return false;
    // stateTime keeps counting beyond 1 for further passes, so an exit time of 2.5 means halfway
    // through the third pass.
    if (t.exitTime && pass_.stateTime < *t.exitTime) return false;
    // All conditions must hold; with none, the exit time alone decides, and without that the
    // transition fires at once.
    for (const AnimatorCondition& c : t.conditions) {
        const float v = static_cast<size_t>(c.parameter) < values_.size() ? values_[static_cast<size_t>(c.parameter)] : 0.0f;
        if (!c.holds(v)) return false;
    }
    return true;
}

void Animator::startState(int state, float fade) {
    // This must come before fadeFrom_ is overwritten: the waiting pass may itself be fading from
    // the old one, and pose_ is out of date until it is sampled.
    sampleWaitingPass();
    fadeFrom_ = pose_;  // what is on screen now, a fade in progress included
    state_ = state;
    pass_.stateTime = 0.0f;
    pass_.fadeTime = 0.0f;
    pass_.fadeDuration = fade;
    // A zero duration is a cut. It also means sample() never divides by a zero fadeDuration.
    pass_.fading = fade > 0.0f;
}

void Animator::advance(float dt) {
    const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
    pass_.leaves.clear();
    // The leaves come first because their blended length turns seconds into passes: 0.018 s at
    // speed 1 in a 0.9 s motion adds 0.02.
    collectLeaves(s.motion, 1.0f);
    pass_.stateTime += dt * s.speed / leavesLength();
    if (pass_.fading) {
        pass_.fadeTime += dt;
        pass_.fading = pass_.fadeTime < pass_.fadeDuration;
    }
    // Transitions are tried in the controller's order and the first that fires wins, at most one
    // per frame. The leaves are then collected again, since those gathered above belong to the
    // state just left.
    for (const AnimatorTransition& t : controller->transitions) {
        if (!transitionFires(t)) continue;
        startState(t.to, t.duration);
        pass_.leaves.clear();
        collectLeaves(controller->states[static_cast<size_t>(state_)].motion, 1.0f);
        break;
    }
}

void Animator::sampleWaitingPass() {
    if (!sampleWaits_) return;
    sampleWaits_ = false;
    sample(unsampled_);
}

void Animator::sample(const Pass& pass) {
    const size_t n = bones_.size();
    if (pass.leaves.empty()) {
        scratch_.reset(n);
    } else {
        scratch_.clear(n);
        for (const Leaf& l : pass.leaves) {
            const AnimationClip& clip = *l.binding->clip;
            // Every leaf gets the same stateTime in passes, which keeps clips of different lengths
            // in step.
            const float time = clip.timeAt(pass.stateTime);
            for (size_t b = 0; b < n; ++b) {
                const int t = l.binding->trackOfBone[b];
                if (t >= 0) clip.sampleTrack(static_cast<size_t>(t), time, b, l.weight, scratch_);
                else scratch_.add(b, Quat(1, 0, 0, 0), Vec3(0.0f), Vec3(1.0f), l.weight);
            }
        }
        scratch_.finish();
    }
    if (pass.fading) {
        // Each frame blends afresh from the fixed starting pose, so the fade is linear in time:
        // 0.05 s into a 0.2 s fade is a quarter of the way, whatever the frame rate.
        pose_ = fadeFrom_;
        pose_.blendTowards(scratch_, std::clamp(pass.fadeTime / pass.fadeDuration, 0.0f, 1.0f));
    } else {
        // Swapping saves a copy; what lands in scratch_ does not matter, as the next sample resets
        // or clears it.
        std::swap(pose_, scratch_);
    }
}

// ---- IK pass -----------------------------------------------------------------------------------

void Animator::forwardKinematics() {
    const Vec3& rootPos = rootPosition_;
    const Quat& rootRot = rootRotation_;
    for (size_t i = 0; i < bones_.size(); ++i) {
        localPosition_[i] = bindPosition_[i] + pose_.offset[i];
        localRotation_[i] = bindRotation_[i] * pose_.rotation[i];
        localScale_[i] = bindScale_[i] * pose_.scale[i];
        const int p = skeleton->bones[i].parent;
        const Vec3& pp = p < 0 ? rootPos : worldPosition_[static_cast<size_t>(p)];
        const Quat& pr = p < 0 ? rootRot : worldRotation_[static_cast<size_t>(p)];
        worldPosition_[i] = pp + pr * localPosition_[i];
        worldRotation_[i] = pr * localRotation_[i];
    }
}

// The goals of this pass from the IK hooks, and the skeleton's parent pose they are solved in.
void Animator::takeGoals() {
    // The parent's pose is stored now so that a later pose() solves the goals where the skeleton
    // stood in this pass, even if the parent has moved since.
    const Transform* parent = transform().parent();
    rootPosition_ = parent ? parent->position() : Vec3(0.0f);
    rootRotation_ = parent ? parent->rotation() : Quat(1, 0, 0, 0);
    // Cleared before the hooks run, so a goal that no hook sets again falls back to the animated
    // pose. The hooks run before this pass reaches the bones, so a bone they read still stands
    // where it was before.
    for (Goal& g : goals_) g.positionSet = g.rotationSet = false;
    // Index loops: a hook may add or remove listeners.
    for (size_t i = 0; i < gameObject().components().size(); ++i) gameObject().components()[i]->onIK();
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->onIK();
}

void Animator::solveGoals() {
    for (int g = 0; g < kIKGoalCount; ++g) solveGoal(static_cast<AvatarIKGoal>(g));
}

void Animator::solveGoal(AvatarIKGoal which) {
    const Goal& g = goals_[index(which)];
    const Skeleton::Chain& c = skeleton->chain(which);
    if (!c.valid() || (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f)) return;
    const auto u = static_cast<size_t>(c.upper), l = static_cast<size_t>(c.lower), e = static_cast<size_t>(c.end);
    const int parentOfUpper = skeleton->bones[u].parent;
    const Quat parentRot = parentOfUpper < 0 ? Quat(1, 0, 0, 0) : worldRotation_[static_cast<size_t>(parentOfUpper)];
    // Saved before the position solve turns the end bone with the limb. A rotation weight without
    // a rotation goal can then hold the hand or foot at its animated world angle.
    const Quat animatedEnd = worldRotation_[e];
    if (g.positionSet && g.positionWeight > 0.0f) {
        // The weight moves the target rather than the solved joints: at 0.5 the limb reaches for
        // the point halfway between its animated end and the goal.
        const Vec3 target = skid::lerp(worldPosition_[e], g.position, std::clamp(g.positionWeight, 0.0f, 1.0f));
        const TwoBoneChain chain{worldPosition_[u], worldRotation_[u], worldPosition_[l], worldRotation_[l], worldPosition_[e]};
        // The limb bends as the animation bent it: the hint is the animated middle joint,
        // carried round the root by the turn that takes the limb onto its goal, so a limb that
        // reaches somewhere new does not also twist about itself.
        Vec3 hint = worldPosition_[l];
        const Vec3 from = worldPosition_[e] - worldPosition_[u];
        const Vec3 to = target - worldPosition_[u];
        if (glm::length(from) > 1e-6f && glm::length(to) > 1e-6f)
            hint = worldPosition_[u] + Quat(glm::normalize(from), glm::normalize(to)) * (worldPosition_[l] - worldPosition_[u]);
        const TwoBoneSolution s = solveTwoBoneIK(chain, target, hint, parentRot * c.bend);
        // The solver answers in world space but the bones are written in local space, so each
        // rotation is taken relative to the bone above it. Local positions stay as they are.
        localRotation_[u] = glm::normalize(glm::inverse(parentRot) * s.upperRot);
        localRotation_[l] = glm::normalize(glm::inverse(s.upperRot) * s.lowerRot);
        worldRotation_[u] = s.upperRot;
        worldRotation_[l] = s.lowerRot;
        worldPosition_[l] = s.lowerPos;
        worldPosition_[e] = s.endPos;
        // The end bone keeps its local rotation and so turns with the lower bone; the rotation
        // step below starts from this.
        worldRotation_[e] = s.lowerRot * localRotation_[e];
    }
    if (g.rotationWeight > 0.0f) {
        const Quat want = g.rotationSet ? g.rotation : animatedEnd;
        const Quat world = slerp(worldRotation_[e], want, std::clamp(g.rotationWeight, 0.0f, 1.0f));
        localRotation_[e] = glm::normalize(glm::inverse(worldRotation_[l]) * world);
        worldRotation_[e] = world;
    }
}

void Animator::setIKPosition(AvatarIKGoal goal, const Vec3& p) {
    // A refused position leaves the goal as it was, so NaN never reaches the solver.
    if (!isFinite(p)) return;
    goals_[index(goal)].position = p;
    goals_[index(goal)].positionSet = true;
}

void Animator::setIKRotation(AvatarIKGoal goal, const Quat& q) {
    // A quaternion of almost no length cannot be normalised.
    if (!isFinite(q) || glm::length(q) < 1e-6f) return;
    goals_[index(goal)].rotation = glm::normalize(q);
    goals_[index(goal)].rotationSet = true;
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float w) {
    if (std::isfinite(w)) goals_[index(goal)].positionWeight = std::clamp(w, 0.0f, 1.0f);
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float w) {
    if (std::isfinite(w)) goals_[index(goal)].rotationWeight = std::clamp(w, 0.0f, 1.0f);
}

void Animator::addIKListener(Component& listener) {
    // Registering twice must not run a listener's onIK() twice per pass.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void Animator::removeIKListener(Component& listener) { std::erase(listeners_, &listener); }

// ---- The frame ---------------------------------------------------------------------------------

void Animator::applyPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* t = bones_[i];
        // Bones that were not found took part in the sums above but have no transform to write.
        if (!t) continue;
        t->setLocalPosition(localPosition_[i]);
        t->setLocalRotation(localRotation_[i]);
        if (t->localScale() != localScale_[i]) t->setLocalScale(localScale_[i]);
    }
}

void Animator::evaluate(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f || !bind()) return;
    advance(dt);
    // The hooks run after the machine has advanced, so they see this frame's state and time. A
    // parameter they set takes effect at the next advance.
    sample(pass_);
    takeGoals();
    posePending_ = true;
    pose();
}

void Animator::pose() {
    if (!posePending_) return;
    // Cleared first, so calling again without a new pass leaves the bones to whatever moves them
    // now. The steps below keep their order: the goals need the world transforms, and applyPose()
    // needs the local rotations the goals have changed.
    posePending_ = false;
    sampleWaitingPass();
    forwardKinematics();
    solveGoals();
    applyPose();
}

} // namespace skid
