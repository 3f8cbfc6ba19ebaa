// PhysicsWorld: trigger and collision enter events after a step.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Obb.h"

namespace skid {

using namespace physics_detail;

// ---- Contacts ---------------------------------------------------------------------------
namespace {

// Turns what a step found touching into enter events. While Bullet steps, the near callback
// answers box triggers itself and the part algorithm reports other trigger overlaps, both into
// triggerOverlaps. dispatchContacts then joins these with Bullet's manifolds, compares them with
// the pairs that touched before, and sends an event for each new pair in order of ids. An event
// goes to the collider's own object and then to its body's object when that is another one. Hooks
// run only after the manifolds have been read, and may remove colliders.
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

// Routes as sendTrigger does. The contact is told from the receiver's side, so the caller turns it
// round for the other collider.
void sendCollision(Collider& receiver, const Collision& contact) {
    auto sendTo = [&](GameObject& obj) {
        const auto& comps = obj.components();
        // The list is live: a component added by a hook is not called for this contact, and the
        // second bound keeps the index inside the list if a hook removes some.
        const size_t n = comps.size();
        for (size_t i = 0; i < n && i < comps.size(); ++i)
            if (comps[i]->isActiveAndEnabled()) comps[i]->onCollisionEnter(contact);
    };
    sendTo(receiver.gameObject());
    if (Rigidbody* rb = rawAttached(receiver); rb && &rb->gameObject() != &receiver.gameObject())
        sendTo(rb->gameObject());
}

// The boxes of one side of a pair with the collider each belongs to; false when the side
// holds anything but boxes (or more than fit), which leaves the pair to Bullet.
struct BoxParts {
    // A ninth box makes boxPartsOf fail, and the whole pair then goes to Bullet.
    static constexpr int kMax = 8;
    std::array<Obb, kMax> box;
    std::array<Collider*, kMax> collider{};
    int count = 0;
};

bool boxPartsOf(const btCollisionObject* o, BoxParts& out) {
    const btCollisionShape* shape = o->getCollisionShape();
    auto add = [&](const btCollisionShape* s, const btTransform& pose, int child) {
        if (s->getShapeType() != BOX_SHAPE_PROXYTYPE || out.count == BoxParts::kMax) return false;
        // Child i of a compound is taken to be collider i of the body's list, so the two must be
        // kept in the same order.
        Collider* c = colliderOf(o, child);
        if (!c) return false;
        const auto* box = static_cast<const btBoxShape*>(s);
        // The overlap test knows no margin, so the box goes in at its full size.
        out.box[static_cast<size_t>(out.count)] = Obb{pose.getOrigin(), pose.getBasis(), box->getHalfExtentsWithMargin()};
        out.collider[static_cast<size_t>(out.count)] = c;
        ++out.count;
        return true;
    };
    if (!shape->isCompound()) return add(shape, o->getWorldTransform(), -1);
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (!add(compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i)) return false;
    return out.count > 0;
}

} // namespace

// True means the pair is dealt with, even when no boxes overlap; the near callback then keeps it
// from Bullet's own test.
bool PhysicsWorld::Impl::overlapBoxTrigger(const btCollisionObject* o0, const btCollisionObject* o1, bool test) {
    if (!isTriggerObject(o0) && !isTriggerObject(o1)) return false;
    BoxParts p0, p1;
    if (!boxPartsOf(o0, p0) || !boxPartsOf(o1, p1)) return false;
    for (int i = 0; i < p0.count; ++i) {
        for (int j = 0; j < p1.count; ++j) {
            Collider* a = p0.collider[static_cast<size_t>(i)];
            Collider* b = p1.collider[static_cast<size_t>(j)];
            if (a == b) continue;
            // The smaller id comes first, so colliders 9 and 4 give {4, 9} whichever side each is
            // on.
            const PairKey key{std::min(a->id_, b->id_), std::max(a->id_, b->id_)};
            // Two objects at rest are not looked at again; what touched still touches.
            const bool overlapping = test ? p0.box[static_cast<size_t>(i)].overlaps(p1.box[static_cast<size_t>(j)], kTouchDistance)
                                          : touching.count(key) > 0;
            if (!overlapping) continue;
            // The test yields no contact point; halfway between the two centres stands for one.
            const btVector3 mid = 0.5f * (p0.box[static_cast<size_t>(i)].centre + p1.box[static_cast<size_t>(j)].centre);
            triggerOverlaps.push_back(TriggerOverlap{key, a, b, toGlm(mid)});
        }
    }
    return true;
}

void PhysicsWorld::Impl::Dispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                                  const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    Impl& impl = static_cast<Dispatcher&>(d).impl_;
    const bool test = d.needsCollision(o0, o1);
    // overlapBoxTrigger comes first so that it runs even when `test` is false: otherwise resting
    // pairs would drop out of the touching set and enter again on waking.
    if (!impl.overlapBoxTrigger(o0, o1, test) && test) {
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
        return;
    }
    // Not looked at this step: a part algorithm's overlaps stay, as Bullet's manifolds keep
    // their points.
    if (pair.m_algorithm && (isTriggerObject(o0) || isTriggerObject(o1)))
        if (const auto* parts = dynamic_cast<const TriggerPartsAlgorithm*>(pair.m_algorithm)) parts->reportKept();
}

// The same pair may be recorded more than once, as dispatchContacts keeps the first of each key.
void PhysicsWorld::Impl::triggerPartOverlaps(const btCollisionObject& body, int part, const btCollisionObject& trigger,
                                             const btVector3& at) {
    Collider* a = colliderOf(&body, part);
    Collider* b = colliderOf(&trigger, -1);
    if (!a || !b || a == b) return;
    triggerOverlaps.push_back(TriggerOverlap{PairKey{std::min(a->id_, b->id_), std::max(a->id_, b->id_)}, a, b, toGlm(at)});
}

// Contacts report the motion the bodies came in with, not what the solver left.
Vec3 PhysicsWorld::Impl::pointVelocityBefore(const Collider& c, const Vec3& p) {
    const Rigidbody* rb = c.attached_;
    // A collider without a body counts as standing still.
    if (!rb) return Vec3(0.0f);
    // Linear velocity plus spin cross arm: a spin of (0, 2, 0) at an arm of (1, 0, 0) adds (0, 0,
    // -2).
    return rb->preStepVelocity_ + glm::cross(rb->preStepAngularVelocity_, p - rb->preStepCenter_);
}

void PhysicsWorld::Impl::dispatchContacts() {
    std::set<PairKey> now;
    std::vector<ContactEvent> fresh;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int deepest = -1;
        // Starting at the touch distance drops points further off: of 0.012 and 0.004 only the
        // second counts. Negative distances are penetration, so the lowest is the deepest.
        float depth = kTouchDistance;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const float d = m->getContactPoint(k).getDistance();
            if (d <= depth) {
                depth = d;
                deepest = k;
            }
        }
        // With no point near enough the pair leaves the touching set, and a later touch is an
        // enter again.
        if (deepest < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        Collider* a = colliderOf(m->getBody0(), pt.m_index0);
        Collider* b = colliderOf(m->getBody1(), pt.m_index1);
        if (!a || !b || a == b) continue;
        const PairKey key{std::min(a->id_, b->id_), std::max(a->id_, b->id_)};
        // A pair can have several manifolds; the first one that touches gives the event its point
        // and normal.
        if (!now.insert(key).second) continue;
        // Already entered in `now`, so a lasting contact is remembered without a new event.
        if (touching.count(key)) continue;
        const Vec3 pa = toGlm(pt.getPositionWorldOnA()), pb = toGlm(pt.getPositionWorldOnB());
        fresh.push_back(ContactEvent{key, a, b, 0.5f * (pa + pb), toGlm(pt.m_normalWorldOnB)});
    }
    for (const TriggerOverlap& o : triggerOverlaps) {
        if (!now.insert(o.key).second) continue;
        if (touching.count(o.key)) continue;
        // An overlap has no normal; up fills the field, and the trigger branch below does not read
        // it.
        fresh.push_back(ContactEvent{o.key, o.a, o.b, o.point, Vec3(0, 1, 0)});
    }
    triggerOverlaps.clear();
    touching = std::move(now);
    // Ids follow registration, so the order of events does not hang on the order of Bullet's
    // manifolds.
    std::sort(fresh.begin(), fresh.end(), [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
    for (const ContactEvent& e : fresh) {
        // A hook earlier in this loop may have removed either collider.
        if (e.a->world_ != owner || e.b->world_ != owner) continue;
        if (e.a->isTrigger || e.b->isTrigger) {
            sendTrigger(*e.a, *e.b);
            // Checked again, since the hooks just called may have removed either one.
            if (e.a->world_ == owner && e.b->world_ == owner) sendTrigger(*e.b, *e.a);
            continue;
        }
        // Both are worked out before any hook runs, as a hook could detach a collider from its
        // body.
        const Vec3 va = pointVelocityBefore(*e.a, e.point), vb = pointVelocityBefore(*e.b, e.point);
        // The velocity is the other's less the receiver's own: if a moves at 10 into a still b, a
        // is told -10 and b is told 10.
        sendCollision(*e.a, Collision{e.b, e.a, e.point, e.normalOnB, vb - va});
        if (e.a->world_ == owner && e.b->world_ == owner)
            sendCollision(*e.b, Collision{e.a, e.b, e.point, -e.normalOnB, va - vb});
    }
}

} // namespace skid
