/*
 * Keeps a tree of poses in which the local values are the source and the world values a cache.
 * Setters store local values, converting world input through the parent, then call markDirty(),
 * which passes the change down and alerts watchers. World reads go through localToWorld(), which
 * refreshes stale ancestors before the transform itself. Parent and child links are plain pointers
 * without ownership, so both ends must change together.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/TransformWatcher.h"

namespace skid {

Transform::~Transform() {
    detachFromParent();
    // Children are orphaned, not destroyed; clearing their link keeps them from following a dead
    // parent.
    for (Transform* c : children_) c->parent_ = nullptr;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    // Erasing keeps the order of the remaining siblings, so the index of each later one drops by
    // one.
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    // Refuse to make a cycle: a parent inside our own subtree.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;
    // The world pose is read before the links change, since afterwards it would be derived from
    // the new parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // Per-axis division undoes the parent's scale: world scale 2 under a parent of scale 4
        // becomes 0.5.
        localScale_ = ws / ps;
        dirty_ = true;
        setPositionAndRotation(wp, wr);
    }
    markDirty();
    owner_.onParentChanged();
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The first child with a matching name wins at each level, without backtracking to a later
// namesake. "a/b" finds the slash at 1, takes "a" and leaves "b"; an empty path returns this
// transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.name() == name) { next = c; break; }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::findDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->owner_.name() == name) return c;
        if (Transform* t = c->findDeep(name)) return t;
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Counts the transform itself, so t.isChildOf(t) is true.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void Transform::markDirty() {
    if (dirty_ && changed_ && subtreeMarked_) return;
    dirty_ = true;
    // Told before changed_ is set, so hasChanged() still reads false inside the callback.
    if (!changed_ && watcher_) watcher_->transformMoved(*this);
    changed_ = true;
    for (Transform* c : children_) c->markDirty();
    subtreeMarked_ = true;
}

void Transform::clearChanged() {
    changed_ = false;
    subtreeMarked_ = false;
    // Ancestors may no longer claim that all below them is changed. The walk can stop at the first
    // unmarked one, because a marked transform has only marked ones beneath it.
    for (Transform* p = parent_; p && p->subtreeMarked_; p = p->parent_) p->subtreeMarked_ = false;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        // T * R * S written out: the rotation's columns scaled, the position as the last column.
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        Mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                   glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
        // A child at x = 1 under an unrotated parent at x = 10 with scale 2 lands at 10 + 2 * 1 =
        // 12.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        // Composed from quaternions, because the scale in world_ would distort a rotation read
        // back from the matrix.
        worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
    localToWorld();
    return worldRotation_;
}

// Multiplies scales per axis up the chain and ignores rotation, so it is only approximate when a
// rotated child sits under an uneven scale.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    markDirty();
}

void Transform::setRotation(const Quat& q) {
    // World is parent * local, so the parent's inverse goes on the left: a wanted yaw of 90 under
    // a parent at 30 stores 60.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    markDirty();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    markDirty();
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, worldUp));
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }

// Undoes translation, rotation and scale, so no scale in the chain may be zero.
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(p, 1.0f));
}

Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }

Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

} // namespace skid
