#pragma once
// Position, rotation and scale of one object in a parent/child hierarchy.
// World values are derived from the chain of parents and cached until something changes.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace skid {

class GameObject;
class TransformWatcher;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return owner_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    // keepWorld: the object keeps its world pose (local values are recomputed).
    void setParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_.at(static_cast<size_t>(i)); }
    int siblingIndex() const;
    // A direct child by name; "a/b" walks down a path of names. nullptr when absent.
    Transform* find(std::string_view path) const;
    // Any descendant by name, depth first in hierarchy order.
    Transform* findDeep(std::string_view name) const;
    Transform& root();
    bool isChildOf(const Transform& other) const;

    // Local pose (relative to the parent)
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return skid::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(euler(e)); }

    // World pose
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return skid::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(euler(e)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Turns the object so that +Z points at `target`, with `worldUp` as the hint.
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;         // rotation only
    Vec3 inverseTransformDirection(const Vec3& d) const;  // rotation only

    // True once the world pose changed (also through a parent) since whoever mirrors it
    // elsewhere (the physics world) last read it and called clearChanged().
    bool hasChanged() const { return changed_; }
    void clearChanged();

    // One watcher per transform, told when hasChanged() turns from false to true. Whoever
    // sets it removes it before it goes away.
    void setWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
    TransformWatcher* watcher() const { return watcher_; }

private:
    void markDirty();
    void detachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    bool changed_ = true;
    // Everything below is already dirty and changed, so marking this transform again can stop
    // here (a bike sets its pose several times a step). A clearChanged() below takes it back;
    // a world pose computed below cleans this one too, which also ends the shortcut.
    bool subtreeMarked_ = false;
    TransformWatcher* watcher_ = nullptr;
};

} // namespace skid
