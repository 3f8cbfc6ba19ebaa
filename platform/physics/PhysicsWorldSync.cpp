// PhysicsWorld: bringing Bullet in line with the components before a step, and back after.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/WheelCollider.h"

namespace skid {

using namespace physics_detail;

// ---- Sync: registration, shapes, designer values, moved transforms ------------------------
Rigidbody* PhysicsWorld::Impl::resolveBody(const Collider& c) const {
    if (dynamic_cast<const MeshCollider*>(&c)) return nullptr;  // triangle meshes stay static
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->world_ == owner) return rb;
    return nullptr;
}

void PhysicsWorld::Impl::dismantle(Rigidbody& body) {
    if (body.inWorld_) world.removeRigidBody(body.body_.get());
    body.inWorld_ = false;
    if (body.compound_)
        while (body.compound_->getNumChildShapes() > 0) body.compound_->removeChildShapeByIndex(0);
    for (Collider* c : body.colliders_) c->childIndex_ = -1;
    body.colliders_.clear();
    body.shapeDirty_ = true;
}

void PhysicsWorld::Impl::syncCollider(Collider& c, bool resolve) {
    // The body a collider belongs to changes only with registrations or a move in the
    // hierarchy (which marks the transform changed), so the parent walk is skipped otherwise.
    const Collider::ShapeKey key = c.shapeKey();
    // Nothing moved, nothing re-registered and the shape is as built: the common case for the
    // thousands of static pieces of a track, so it must not walk the hierarchy.
    if (!resolve && !c.transform().hasChanged() && c.shape_ && key == c.builtKey_ && c.isTrigger == c.builtTrigger_ &&
        (c.object_ || (c.attached_ && !c.isTrigger)))
        return;
    Rigidbody* want = (resolve || c.transform().hasChanged() || !c.shape_) ? resolveBody(c) : c.attached_;
    const Vec3 scale = c.transform().lossyScale();
    const bool shapeChanged = !c.shape_ || key != c.builtKey_ || scale != c.builtScale_;
    const bool changed = shapeChanged || c.isTrigger != c.builtTrigger_ || want != c.attached_ ||
                         (!c.object_ && (c.isTrigger || !want) && c.shape_);
    if (!changed) return;
    if (c.attached_ && c.childIndex_ >= 0) dismantle(*c.attached_);
    if (want && !c.isTrigger) dismantle(*want);
    if (c.object_) {
        removeOwnObject(c);
        c.object_.reset();
    }
    if (shapeChanged) {
        c.shape_.reset();
        c.shape_ = c.makeShape(scale);
        if (!c.shape_ && !c.warnedInvalid_) {
            c.warnedInvalid_ = true;
            c.log("Collider on \"" + c.gameObject().name() + "\" has an invalid shape and is left out");
        }
    }
    c.builtKey_ = key;
    c.builtScale_ = scale;
    c.builtTrigger_ = c.isTrigger;
    c.attached_ = want;
    if (!c.shape_ || (want && !c.isTrigger)) return;
    // Static geometry and triggers are single Bullet objects of their own.
    c.object_ = std::make_unique<btCollisionObject>();
    c.object_->setCollisionShape(c.shape_.get());
    c.object_->setUserPointer(&c);
    c.object_->setUserIndex(kColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object_->setCollisionFlags(flags);
    // Asleep, Bullet leaves its bounds alone each step; pushTransforms() refreshes them when
    // game code moves the piece. Pairs with moving bodies are still found.
    c.object_->setActivationState(ISLAND_SLEEPING);
    const Transform& t = c.transform();
    c.object_->setWorldTransform(toBt(t.position() + t.rotation() * (c.shapeCenter() * scale), t.rotation()));
    addOwnObject(c);
}

void PhysicsWorld::Impl::addOwnObject(Collider& c) {
    world.addStatic(*c.object_);
    if (c.attached_) return;
    if (fileLater) (c.isTrigger ? unfiledTriggers : unfiledGround).push_back(&c);
    else (c.isTrigger ? staticTriggers : ground).insert(c, *c.object_);
}

// A full pass makes a scene's pieces and then places each once more with its final bounds;
// filed in the trees in between, every leaf would be put in twice, and the second time
// would undo the trees' rebuild.
void PhysicsWorld::Impl::fileUnfiled() {
    fileLater = false;
    ground.insertAll(unfiledGround);
    staticTriggers.insertAll(unfiledTriggers);
    unfiledGround.clear();
    unfiledTriggers.clear();
}

void PhysicsWorld::Impl::removeOwnObject(Collider& c) {
    ground.remove(c);
    staticTriggers.remove(c);
    world.removeStatic(*c.object_);
}

void PhysicsWorld::Impl::buildBody(Rigidbody& body) {
    const bool fresh = !body.body_;
    if (fresh) {
        body.compound_ = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, body.compound_.get(), btVector3(1, 1, 1));
        body.body_ = std::make_unique<btRigidBody>(info);
        body.body_->setUserPointer(&body);
        body.body_->setUserIndex(kBodyObject);
        // Gyroscopic terms would divide by the zero inverse inertia of a frozen axis.
        body.body_->setFlags(0);
        body.appliedMass_ = -1.0f;
        body.appliedKinematic_ = false;
    }
    if (body.inWorld_) world.removeRigidBody(body.body_.get());
    body.inWorld_ = false;
    while (body.compound_->getNumChildShapes() > 0) body.compound_->removeChildShapeByIndex(0);
    body.colliders_.clear();
    const Transform& bt = body.transform();
    for (Collider* c : colliders) {
        if (c->attached_ != &body || c->isTrigger || !c->shape_) continue;
        Vec3 pos;
        Quat rot;
        relativePose(bt, c->transform(), pos, rot);
        const Vec3 childPos = pos + rot * (c->shapeCenter() * c->builtScale_) - body.centerOfMass_;
        c->childIndex_ = body.compound_->getNumChildShapes();
        body.compound_->addChildShape(toBt(childPos, rot), c->shape_.get());
        body.colliders_.push_back(c);
    }
    body.body_->setCollisionShape(body.compound_.get());
    const Quat q = bt.rotation();
    const btTransform pose = toBt(bt.position() + q * body.centerOfMass_, q);
    body.body_->setWorldTransform(pose);
    body.body_->setInterpolationWorldTransform(pose);
    if (fresh) {
        body.body_->setLinearVelocity(toBt(body.velocity_));
        body.body_->setAngularVelocity(toBt(body.angularVelocity_));
    }
    body.appliedMass_ = -1.0f;  // inertia follows the new shape
    body.shapeDirty_ = false;
    body.transform().clearChanged();
}

void PhysicsWorld::Impl::applyBodySettings(Rigidbody& body, float h) {
    btRigidBody& rb = *body.body_;
    const bool kinematic = body.isKinematic;
    // A kinematic body without a shape touches nothing: it stays out of Bullet entirely (a
    // ragdoll riding on its bike as bones costs nothing per step).
    if (kinematic && body.compound_->getNumChildShapes() == 0) {
        if (body.inWorld_) world.removeRigidBody(&rb);
        body.inWorld_ = false;
        return;
    }
    if (kinematic != body.appliedKinematic_ || !body.inWorld_) {
        if (body.inWorld_) world.removeRigidBody(&rb);
        int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        body.appliedKinematic_ = kinematic;
        body.appliedMass_ = -1.0f;
        if (kinematic) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        // A kinematic body that stands still falls asleep like any other, so an obstacle
        // waiting beside the road costs nothing; every move wakes it (pushTransforms).
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
        world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        body.inWorld_ = true;
    }
    const float m = body.bulletMass();
    if (m != body.appliedMass_ || body.useGravity != body.appliedGravity_) {
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            if (body.compound_->getNumChildShapes() > 0) body.compound_->calculateLocalInertia(m, inertia);
            else inertia = btVector3(1, 1, 1) * (0.1f * m);  // a half-metre ball, for shapeless bodies
        }
        rb.setMassProps(kinematic ? 0.0f : m, inertia);
        btVector3 inv = rb.getInvInertiaDiagLocal();
        for (int i = 0; i < 3; ++i)
            if (body.freeze_[static_cast<size_t>(i)]) inv[i] = 0.0f;
        rb.setInvInertiaDiagLocal(inv);
        rb.updateInertiaTensor();
        rb.setGravity(body.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
        body.appliedMass_ = m;
        body.appliedGravity_ = body.useGravity;
        applyContinuousCollision(body);  // the shape may have changed with the mass
    } else if (body.continuousCollision != body.appliedContinuous_) {
        applyContinuousCollision(body);
    }
    if (rb.getLinearSleepingThreshold() != body.sleepLinearVelocity ||
        rb.getAngularSleepingThreshold() != body.sleepAngularVelocity)
        rb.setSleepingThresholds(body.sleepLinearVelocity, body.sleepAngularVelocity);
    // Bullet damps by (1 - d)^h; pick d so a step loses exactly drag·h of the velocity. Worked
    // out again only when a drag or the step changes: most bodies keep theirs for good.
    const std::array<float, 3> dragKey{body.drag, body.angularDrag, h};
    if (dragKey != body.appliedDrag_) {
        auto damping = [h](float d) {
            if (!std::isfinite(d) || d <= 0.0f) return 0.0f;
            const float keep = std::max(0.0f, 1.0f - d * h);
            return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / h);
        };
        rb.setDamping(damping(body.drag), damping(body.angularDrag));
        body.appliedDrag_ = dragKey;
    }
}

void PhysicsWorld::Impl::pushTransforms(bool full) {
    for (Rigidbody* body : bodies) {
        body->movedToTarget_ = false;
        if (!body->inWorld_) continue;
        btRigidBody& rb = *body->body_;
        Transform& t = body->transform();
        if (body->hasKinematicTarget_ && body->isKinematic) {
            // Bullet derives the kinematic velocity from the last pose to this one.
            rb.setWorldTransform(toBt(body->kinematicPosition_ + body->kinematicRotation_ * body->centerOfMass_,
                                      body->kinematicRotation_));
            body->hasKinematicTarget_ = false;
            body->movedToTarget_ = true;
            rb.activate(true);
        } else if (t.hasChanged()) {
            const Quat q = t.rotation();
            const btTransform pose = toBt(t.position() + q * body->centerOfMass_, q);
            rb.setWorldTransform(pose);
            if (!body->isKinematic) rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
        }
        t.clearChanged();
    }
    // Own objects on a body (its triggers) follow it every step; static ones only when their
    // transform changed, which between full passes syncMoved() has already seen to.
    for (Collider* c : full ? colliders : riding) {
        if (!c->object_) continue;
        if (c->attached_ || c->transform().hasChanged()) placeObject(*c);
    }
}

void PhysicsWorld::Impl::placeObject(Collider& c) {
    Transform& t = c.transform();
    c.object_->setWorldTransform(toBt(t.position() + t.rotation() * (c.shapeCenter() * c.builtScale_), t.rotation()));
    world.updateSingleAabb(c.object_.get());
    ground.update(c, *c.object_);
    staticTriggers.update(c, *c.object_);
    if (!c.attached_) t.clearChanged();
}

// After a full pass: static pieces are watched for moves, everything else is looked at
// every step.
void PhysicsWorld::Impl::fileCollider(Collider& c) {
    if (c.object_ && !c.attached_) c.transform().setWatcher(this);
    else riding.push_back(&c);
}

void PhysicsWorld::Impl::unwatch(Collider& c) {
    if (c.transform().watcher() == this) c.transform().setWatcher(nullptr);
}

void PhysicsWorld::Impl::syncMoved() {
    for (Transform* t : moved) {
        for (Collider* c : t->gameObject().getComponents<Collider>()) {
            if (c->world_ != owner || !c->object_ || c->attached_) continue;  // not a static piece of ours
            syncCollider(*c, false);
            // Moved under a body, or its shape went: it is no longer a watched static piece.
            if (!c->object_ || c->attached_) dirty = true;
            else placeObject(*c);
        }
    }
    moved.clear();
}

void PhysicsWorld::Impl::syncWheels() {
    for (Rigidbody* b : bodies) b->wheels_.clear();
    for (WheelCollider* w : wheels) {
        Rigidbody* rb = w->gameObject().getComponentInParent<Rigidbody>();
        w->body_ = (rb && rb->world_ == owner) ? rb : nullptr;
        if (w->body_) w->body_->wheels_.push_back(w);
    }
}

// Children of a body that game code moved (an axle, a visible wheel) move in the compound.
void PhysicsWorld::Impl::refreshChildPoses(Rigidbody& body) {
    if (!body.compound_) return;
    const Transform& bt = body.transform();
    const int n = body.compound_->getNumChildShapes();
    for (int i = 0; i < n; ++i) {
        const Collider& c = *body.colliders_[static_cast<size_t>(i)];
        if (&c.transform() == &bt) continue;
        Vec3 pos;
        Quat rot;
        relativePose(bt, c.transform(), pos, rot);
        const btTransform want = toBt(pos + rot * (c.shapeCenter() * c.builtScale_) - body.centerOfMass_, rot);
        const btTransform& have = body.compound_->getChildTransform(i);
        if ((want.getOrigin() - have.getOrigin()).length2() < 1e-10f &&
            std::fabs(std::fabs(want.getRotation().dot(have.getRotation())) - 1.0f) < 1e-7f)
            continue;
        body.compound_->updateChildTransform(i, want, true);
    }
}

// A layer change re-files the object in the broadphase so its pairs are filtered again.
void PhysicsWorld::Impl::refreshLayers(bool full) {
    const std::uint64_t changes = GameObject::layerChanges();
    if (!full && changes == seenLayerChanges) return;
    seenLayerChanges = changes;
    for (Rigidbody* body : bodies) {
        const int layer = body->gameObject().layer();
        if (layer == body->appliedLayer_) continue;
        if (body->inWorld_ && body->appliedLayer_ >= 0) world.refreshBroadphaseProxy(body->body_.get());
        body->appliedLayer_ = layer;
    }
    for (Collider* c : colliders) {
        const int layer = c->gameObject().layer();
        if (layer == c->builtLayer_) continue;
        if (c->object_ && c->builtLayer_ >= 0) world.refreshBroadphaseProxy(c->object_.get());
        c->builtLayer_ = layer;
    }
}

void PhysicsWorld::Impl::syncAll(float h) {
    const bool full = dirty;
    dirty = false;
    if (full) {
        // A full pass sees every move; the list may name objects destroyed since.
        moved.clear();
        riding.clear();
        for (Collider* c : colliders) unwatch(*c);
        fileLater = true;
        // A collider comes or goes far more often than a body (a rider thrown, a prop
        // knocked over): the thousands of still pieces need not walk their hierarchy then.
        const bool resolve = bodiesCameOrWent;
        bodiesCameOrWent = false;
        for (Collider* c : colliders) {
            syncCollider(*c, resolve);
            fileCollider(*c);
        }
    } else {
        for (Collider* c : riding) syncCollider(*c, false);
        syncMoved();
    }
    for (Rigidbody* body : bodies) {
        if (body->shapeDirty_ || !body->body_) buildBody(*body);
        else refreshChildPoses(*body);
        applyBodySettings(*body, h);
    }
    refreshLayers(full);
    pushTransforms(full);
    if (full) {
        fileUnfiled();
        syncWheels();
    }
    syncJoints();
}

// A track's thousands of static pieces and triggers never join an island, yet Bullet's island
// pass walks its whole list of objects every step. Ours get a broadphase proxy with the bounds
// and filters addCollisionObject would give them, so their pairs with bodies are found and
// handled as before, and stay out of that list.
void PhysicsWorld::Impl::BodiesOnlyWorld::addStatic(btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    o.setBroadphaseHandle(getBroadphase()->createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                                       btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                                       getDispatcher()));
    fileInOrder(o);
}

void PhysicsWorld::Impl::BodiesOnlyWorld::removeStatic(btCollisionObject& o) {
    dropFromOrder(o);
    if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
        getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, getDispatcher());
        getBroadphase()->destroyProxy(proxy, getDispatcher());
        o.setBroadphaseHandle(nullptr);
    }
}

void PhysicsWorld::Impl::BodiesOnlyWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    if (o->getBroadphaseHandle()) fileInOrder(*o);
}

void PhysicsWorld::Impl::BodiesOnlyWorld::removeCollisionObject(btCollisionObject* o) {
    dropFromOrder(*o);
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void PhysicsWorld::Impl::BodiesOnlyWorld::removeRigidBody(btRigidBody* body) {
    dropFromOrder(*body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void PhysicsWorld::Impl::BodiesOnlyWorld::fileInOrder(btCollisionObject& o) {
    if (o.getUserIndex3() > 0) return;
    order_.push_back(&o);
    o.setUserIndex3(static_cast<int>(order_.size()));
}

void PhysicsWorld::Impl::BodiesOnlyWorld::dropFromOrder(btCollisionObject& o) {
    if (o.getUserIndex3() <= 0) return;
    const size_t at = static_cast<size_t>(o.getUserIndex3() - 1);
    o.setUserIndex3(0);
    btCollisionObject* last = order_.back();
    order_.pop_back();
    if (last != &o) {
        order_[at] = last;
        last->setUserIndex3(static_cast<int>(at + 1));
    }
    reorder_ = true;
}

void PhysicsWorld::Impl::BodiesOnlyWorld::calculateSimulationIslands() {
    if (reorder_) {
        reorder_ = false;
        int k = 0;
        for (btCollisionObject* o : order_) {
            if (o->getWorldArrayIndex() < 0) continue;  // a static of ours
            m_collisionObjects[k] = o;
            o->setWorldArrayIndex(k);
            ++k;
        }
    }
    btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void PhysicsWorld::Impl::BodiesOnlyWorld::updateAabbs() {
    for (Rigidbody* b : bodies_)
        if (b->inWorld_ && b->body_->isActive()) updateSingleAabb(b->body_.get());
}

void PhysicsWorld::Impl::BodiesOnlyWorld::saveKinematicState(btScalar timeStep) {
    for (Rigidbody* b : bodies_) {
        btRigidBody& rb = *b->body_;
        if (b->inWorld_ && rb.isKinematicObject() && rb.getActivationState() != ISLAND_SLEEPING)
            rb.saveKinematicState(timeStep);
    }
}

// Fast small bodies (a thrown rider's limbs) are swept against the world each step, so they
// never pass through a thin wall or the road between two steps.
void PhysicsWorld::Impl::applyContinuousCollision(Rigidbody& body) {
    btRigidBody& rb = *body.body_;
    body.appliedContinuous_ = body.continuousCollision;
    if (!body.continuousCollision || body.compound_->getNumChildShapes() == 0) {
        rb.setCcdMotionThreshold(0.0f);
        rb.setCcdSweptSphereRadius(0.0f);
        return;
    }
    btVector3 lo, hi;
    body.compound_->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    const float thinnest = 0.5f * std::min({size.x(), size.y(), size.z()});
    rb.setCcdMotionThreshold(thinnest);
    rb.setCcdSweptSphereRadius(0.8f * thinnest);
}

void PhysicsWorld::Impl::freezeAngular(Rigidbody& body) {
    if (!body.freeze_[0] && !body.freeze_[1] && !body.freeze_[2]) return;
    btRigidBody& rb = *body.body_;
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    btVector3 local = basis.transpose() * rb.getAngularVelocity();
    for (int i = 0; i < 3; ++i)
        if (body.freeze_[static_cast<size_t>(i)]) local[i] = 0.0f;
    rb.setAngularVelocity(basis * local);
}

void PhysicsWorld::Impl::stepWheels(float h) {
    for (Rigidbody* body : bodies) {
        if (!body->inWorld_ || body->wheels_.empty()) continue;
        // A wheel at a standstill holds the ground only while nothing on its body drives.
        bool driven = false;
        for (const WheelCollider* w : body->wheels_) driven = driven || w->drives();
        for (WheelCollider* w : body->wheels_) w->beginStep(h, driven);
        for (int it = 0; it < kWheelIterations; ++it)
            for (WheelCollider* w : body->wheels_) w->solveTyre(h);
        for (WheelCollider* w : body->wheels_) w->endStep();
    }
}

void PhysicsWorld::Impl::writeBack() {
    for (Rigidbody* body : bodies) {
        if (!body->inWorld_) continue;
        btRigidBody& rb = *body->body_;
        // Bullet moved neither a sleeping body nor a kinematic one that follows its transform;
        // writing the pose pushed before the step back would undo the move of a parent (a
        // kinematic bone on a bike that rode on during the step).
        if (!rb.isActive() || (body->isKinematic && !body->movedToTarget_)) continue;
        if (!body->isKinematic) freezeAngular(*body);
        const btTransform& pose = rb.getWorldTransform();
        const Quat q = glm::normalize(toGlm(pose.getRotation()));
        Transform& t = body->transform();
        t.setPositionAndRotation(toGlm(pose.getOrigin()) - q * body->centerOfMass_, q);
        t.clearChanged();
    }
}

} // namespace skid
