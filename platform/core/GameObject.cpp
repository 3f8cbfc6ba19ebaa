/*
 * Combines an object's own active flag, its parent's state and whether it is constructed into one
 * effective state, and drives component hooks when that state flips. setActive, onParentChanged
 * and construct lead to refreshActive, which settles this object before walking down to its
 * children. After runDestroy has finished, construct and refreshActive do nothing.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace skid {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    // Compared after clamping, so asking for 40 on an object already at 31 does not count as a
    // change.
    if (clamped == layer_) return;
    layer_ = clamped;
    ++layerChanges_;
}

void GameObject::setLayerRecursively(int layer) {
    setLayer(layer);
    for (Transform* c : transform_.children()) c->gameObject().setLayerRecursively(layer);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // Taken before the move below leaves c empty; the component itself stays at the same address.
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_.structureChanged();
    // On a live, active object a new component starts at once; otherwise it waits for
    // the object's construction or activation.
    if (constructed_ && activeInHierarchy_) {
        ref.runCreated();
        ref.refreshEnabledState();
    }
}

void GameObject::removeComponent(Component& c) {
    // The entry stays in components_ for now, so index loops running over it keep their place; the
    // getComponent lookups skip it once it is destroyed.
    c.runDestroy();
    engine_.pendingDestroy_ = true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Before construction only the flag is recorded; construct applies it later.
    if (constructed_) refreshActive();
}

void GameObject::onParentChanged() {
    engine_.structureChanged();
    if (constructed_) refreshActive();
}

void GameObject::refreshActive() {
    if (destroyed_) return;
    const Transform* p = transform_.parent();
    const bool parentActive = !p || p->gameObject().activeInHierarchy_;
    const bool now = activeSelf_ && parentActive && constructed_;
    const bool changed = now != activeInHierarchy_;
    // Stored before any hook or child runs, because children read their parent's
    // activeInHierarchy_ to work out their own.
    activeInHierarchy_ = now;
    if (changed) {
        engine_.structureChanged();
        // Index loop: a hook may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now) c.runCreated();
            c.refreshEnabledState();
            if (destroyed_) return;
        }
    }
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().refreshActive();
}

void GameObject::construct() {
    if (constructed_ || destroyed_) return;
    constructed_ = true;
    engine_.structureChanged();
    const Transform* p = transform_.parent();
    // A child built under an unconstructed parent waits for that parent.
    if (p && !p->gameObject().constructed_) {
        constructed_ = false;
        return;
    }
    refreshActive();
}

void GameObject::runDestroy() {
    if (destroyed_) return;
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().runDestroy();
    // Children have already gone through their own runDestroy, so a parent's components are torn
    // down after everything beneath them.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->runDestroy();
    destroyed_ = true;
    activeInHierarchy_ = false;
    engine_.structureChanged();
}

} // namespace skid
