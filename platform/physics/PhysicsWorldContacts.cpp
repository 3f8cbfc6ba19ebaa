// PhysicsWorld: trigger and collision enter events after a step.
#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Collision.h"

namespace skid {

using namespace physics_detail;

// ---- Contacts ---------------------------------------------------------------------------
namespace {

void sendTrigger(Collider& receiver, Collider& other) {
    auto sendTo = [&](GameObject& obj) {
        const auto& comps = obj.components();
        const size_t n = comps.size();
        for (size_t i = 0; i < n && i < comps.size(); ++i)
            if (comps[i]->isActiveAndEnabled()) comps[i]->onTriggerEnter(other);
    };
    sendTo(receiver.gameObject());
    if (Rigidbody* rb = rawAttached(receiver); rb && &rb->gameObject() != &receiver.gameObject())
        sendTo(rb->gameObject());
}

void sendCollision(Collider& receiver, const Collision& contact) {
    auto sendTo = [&](GameObject& obj) {
        const auto& comps = obj.components();
        const size_t n = comps.size();
        for (size_t i = 0; i < n && i < comps.size(); ++i)
            if (comps[i]->isActiveAndEnabled()) comps[i]->onCollisionEnter(contact);
    };
    sendTo(receiver.gameObject());
    if (Rigidbody* rb = rawAttached(receiver); rb && &rb->gameObject() != &receiver.gameObject())
        sendTo(rb->gameObject());
}

} // namespace

// Contacts report the motion the bodies came in with, not what the solver left.
Vec3 PhysicsWorld::Impl::pointVelocityBefore(const Collider& c, const Vec3& p) {
    const Rigidbody* rb = c.attached_;
    if (!rb) return Vec3(0.0f);
    return rb->preStepVelocity_ + glm::cross(rb->preStepAngularVelocity_, p - rb->preStepCenter_);
}

void PhysicsWorld::Impl::dispatchContacts() {
    std::set<PairKey> now;
    std::vector<ContactEvent> fresh;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int deepest = -1;
        float depth = kTouchDistance;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const float d = m->getContactPoint(k).getDistance();
            if (d <= depth) {
                depth = d;
                deepest = k;
            }
        }
        if (deepest < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        Collider* a = colliderOf(m->getBody0(), pt.m_index0);
        Collider* b = colliderOf(m->getBody1(), pt.m_index1);
        if (!a || !b || a == b) continue;
        const PairKey key{std::min(a->id_, b->id_), std::max(a->id_, b->id_)};
        if (!now.insert(key).second) continue;
        if (touching.count(key)) continue;
        const Vec3 pa = toGlm(pt.getPositionWorldOnA()), pb = toGlm(pt.getPositionWorldOnB());
        fresh.push_back(ContactEvent{key, a, b, 0.5f * (pa + pb), toGlm(pt.m_normalWorldOnB)});
    }
    touching = std::move(now);
    std::sort(fresh.begin(), fresh.end(), [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
    for (const ContactEvent& e : fresh) {
        // A hook earlier in this loop may have removed either collider.
        if (e.a->world_ != owner || e.b->world_ != owner) continue;
        if (e.a->isTrigger || e.b->isTrigger) {
            sendTrigger(*e.a, *e.b);
            if (e.a->world_ == owner && e.b->world_ == owner) sendTrigger(*e.b, *e.a);
            continue;
        }
        const Vec3 va = pointVelocityBefore(*e.a, e.point), vb = pointVelocityBefore(*e.b, e.point);
        sendCollision(*e.a, Collision{e.b, e.a, e.point, e.normalOnB, vb - va});
        if (e.a->world_ == owner && e.b->world_ == owner)
            sendCollision(*e.b, Collision{e.a, e.b, e.point, -e.normalOnB, va - vb});
    }
}

} // namespace skid
