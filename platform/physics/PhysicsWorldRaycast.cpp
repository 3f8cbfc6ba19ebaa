// PhysicsWorld: ray casts with layer masks, trigger and back-face filters.
#include <algorithm>
#include <cmath>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/GridTriangleMeshShape.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace skid {

using namespace physics_detail;

// ---- Ray casts --------------------------------------------------------------------------
namespace {

// Exact entry of the segment from + t·(to - from), t in [0, 1], into a box or a sphere in
// `pose`. Bullet's general convex cast is off by centimetres on large boxes, which a
// suspension 3 cm deep cannot afford, so the common primitives are intersected here.
bool rayPrimitive(const btCollisionShape* shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                  float& tHit, btVector3& normal) {
    const btTransform inv = pose.inverse();
    const btVector3 o = inv * from;
    const btVector3 d = inv.getBasis() * (to - from);
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        float tEnter = 0.0f, tExit = 1.0f;
        int axis = -1;
        float sign = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < -half[i] || o[i] > half[i]) return false;
                continue;
            }
            float t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
            float s = -1.0f;
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1.0f;
            }
            if (t0 > tEnter) {
                tEnter = t0;
                axis = i;
                sign = s;
            }
            tExit = std::min(tExit, t1);
            if (tEnter > tExit) return false;
        }
        if (axis < 0) return false;  // starts inside: nothing to enter
        btVector3 n(0, 0, 0);
        n[axis] = sign;
        tHit = tEnter;
        normal = pose.getBasis() * n;
        return true;
    }
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const float r = static_cast<const btSphereShape*>(shape)->getRadius();
        const float a = d.length2();
        const float b = o.dot(d);
        const float c = o.length2() - r * r;
        if (c <= 0.0f || a < 1e-12f) return false;  // starts inside
        const float disc = b * b - a * c;
        if (disc < 0.0f) return false;
        const float t = (-b - std::sqrt(disc)) / a;
        if (t < 0.0f || t > 1.0f) return false;
        tHit = t;
        normal = pose.getBasis() * ((o + d * t) / r);
        return true;
    }
    return false;
}

bool isPrimitive(const btCollisionShape* s) {
    return s->getShapeType() == BOX_SHAPE_PROXYTYPE || s->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

struct FilteredRay : public btCollisionWorld::RayResultCallback {
    LayerMask mask = kAllLayers;
    bool triggers = false;
    const btCollisionObject* ignore = nullptr;
    const Transform* ignoreTree = nullptr;  // skip everything under this object (the bike and its rider)
    float minUpDot = -2.0f;
    btVector3 up{0, 1, 0};
    RaycastHit best;
    btVector3 from, to;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == ignore) return false;
        if (!triggers && isTriggerObject(obj)) return false;
        if (ignore && bodyOf(obj) && bodyOf(obj) == bodyOf(ignore)) return false;
        if (obj->getUserIndex() != kColliderObject && obj->getUserIndex() != kBodyObject) return false;
        if (ignoreTree) {
            const Transform& t = obj->getUserIndex() == kBodyObject
                                     ? static_cast<const Rigidbody*>(obj->getUserPointer())->transform()
                                     : static_cast<const Collider*>(obj->getUserPointer())->transform();
            if (t.isChildOf(*ignoreTree)) return false;
        }
        // Boxes and spheres are answered here; Bullet only sees what is left.
        auto* self = const_cast<FilteredRay*>(this);
        const btCollisionShape* shape = obj->getCollisionShape();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            bool rest = false;
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                if (!isPrimitive(child)) {
                    rest = true;
                    continue;
                }
                self->consider(obj, i, child, obj->getWorldTransform() * compound->getChildTransform(i));
            }
            return rest;
        }
        if (isPrimitive(shape)) {
            self->consider(obj, -1, shape, obj->getWorldTransform());
            return false;
        }
        // Bullet's ray test walks a mesh's tree, which is made on first use.
        GridTriangleMeshShape::treeFor(*shape);
        return true;
    }

    void consider(const btCollisionObject* obj, int child, const btCollisionShape* shape, const btTransform& pose) {
        float t;
        btVector3 n;
        if (!rayPrimitive(shape, pose, from, to, t, n)) return;
        accept(obj, child, t, n);
    }

    void accept(const btCollisionObject* obj, int child, float fraction, btVector3 n) {
        Collider* c = colliderOf(obj, child);
        if (!c || !maskHasLayer(mask, c->gameObject().layer())) return;
        if (n.length2() < 1e-12f) return;
        n.normalize();
        if (n.dot(up) < minUpDot) return;
        if (fraction > m_closestHitFraction) return;
        m_closestHitFraction = fraction;
        m_collisionObject = obj;
        best.collider = c;
        best.normal = toGlm(n);
        best.point = toGlm(from.lerp(to, fraction));
    }

    // What Bullet's world ray test does with an object whose bounds the ray crosses.
    void visit(const btCollisionObject* obj) {
        if (m_closestHitFraction == btScalar(0)) return;
        if (!needsCollision(const_cast<btBroadphaseProxy*>(obj->getBroadphaseHandle()))) return;
        if (trianglesFromGrid(obj)) return;
        btTransform fromPose, toPose;
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(obj), obj->getCollisionShape(),
                                        obj->getWorldTransform(), *this);
    }

    // A mesh placed as it was built (a track piece: its frame is the world's) answers a short
    // ray from its grid with Bullet's own ray-triangle test, as its tree walk would.
    bool trianglesFromGrid(const btCollisionObject* obj);

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int child = -1;
        if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1) child = r.m_localShapeInfo->m_triangleIndex;
        const btCollisionShape* shape = r.m_collisionObject->getCollisionShape();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            if (child >= 0 && child < compound->getNumChildShapes() && isPrimitive(compound->getChildShape(child)))
                return m_closestHitFraction;  // already answered exactly
        }
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        accept(r.m_collisionObject, child, r.m_hitFraction, n);
        return m_closestHitFraction;
    }
};

// Bullet's ray-triangle test, reporting to the ray as the world's ray test reports a mesh's hits.
struct TriangleRay : public btTriangleRaycastCallback {
    TriangleRay(FilteredRay& r, const btCollisionObject* o)
        : btTriangleRaycastCallback(r.from, r.to, r.m_flags), ray(r), object(o) {
        m_hitFraction = r.m_closestHitFraction;
    }
    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int triangle) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = part;
        info.m_triangleIndex = triangle;
        btCollisionWorld::LocalRayResult result(object, &info, normal, fraction);
        return ray.addSingleResult(result, true);  // the mesh's frame is the world's
    }
    FilteredRay& ray;
    const btCollisionObject* object;
};

// Triangles this close to a ray's box are handed to the test too: Bullet's test accepts a
// hit a hair outside a triangle's edges.
constexpr float kGridSlack = 0.01f;  // m

bool FilteredRay::trianglesFromGrid(const btCollisionObject* obj) {
    if (obj->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    if (obj->getUserIndex() != kColliderObject) return false;
    const btTransform& pose = obj->getWorldTransform();
    if (!(pose.getOrigin() == btVector3(0, 0, 0)) || !(pose.getBasis() == btMatrix3x3::getIdentity())) return false;
    // Only a MeshCollider makes triangle mesh shapes, and they are all grid meshes.
    const auto* mesh = static_cast<const GridTriangleMeshShape*>(obj->getCollisionShape());
    TriangleRay triangles(*this, obj);
    const Vec3 a = toGlm(from), b = toGlm(to);
    return mesh->trianglesNear(glm::min(a, b) - Vec3(kGridSlack), glm::max(a, b) + Vec3(kGridSlack), triangles);
}

bool inside(const Vec3& lo, const Vec3& hi, const Vec3& boxLo, const Vec3& boxHi) {
    return glm::all(glm::greaterThanEqual(lo, boxLo)) && glm::all(glm::lessThanEqual(hi, boxHi));
}

bool crossesBounds(const GroundTree::Ray& ray, const btCollisionObject& obj) {
    const btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
    return proxy && ray.crosses(proxy->m_aabbMin, proxy->m_aabbMax);
}

} // namespace

// A kept box reaches this far round its ray: at the top speed of a bike (80 m/s, 1.6 m a
// step) a wheel or a crash probe looks its pieces up again every few steps, and the box
// holds a handful.
constexpr float kNearbyMargin = 4.0f;

void PhysicsWorld::Impl::keepNearby(NearbyGround& nearby, const Vec3& from, const Vec3& to, bool triggers) const {
    const Vec3 lo = glm::min(from, to), hi = glm::max(from, to);
    const bool stale = nearby.revision != ground.revision() || !inside(lo, hi, nearby.lo, nearby.hi) ||
                       (triggers && (!nearby.hasTriggers || nearby.triggerRevision != staticTriggers.revision()));
    if (!stale) return;
    nearby.lo = lo - Vec3(kNearbyMargin);
    nearby.hi = hi + Vec3(kNearbyMargin);
    nearby.revision = ground.revision();
    nearby.colliders.clear();
    ground.overlapping(toBt(nearby.lo), toBt(nearby.hi), nearby.colliders);
    nearby.hasTriggers = triggers;
    nearby.triggerRevision = staticTriggers.revision();
    nearby.triggers.clear();
    if (triggers) staticTriggers.overlapping(toBt(nearby.lo), toBt(nearby.hi), nearby.triggers);
}

bool PhysicsWorld::Impl::castRay(const Vec3& from, const Vec3& to, LayerMask mask, bool triggers,
                                 const btCollisionObject* ignore, float minUpDot, const Vec3& up, bool backfaces,
                                 RaycastHit& out, const btCollisionObject** hitObject, NearbyGround* nearby) const {
    FilteredRay cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.ignore = ignore;
    if (ignore && ignore->getUserIndex() == kBodyObject)
        cb.ignoreTree = &static_cast<const Rigidbody*>(ignore->getUserPointer())->transform();
    cb.minUpDot = minUpDot;
    cb.up = toBt(up);
    cb.from = toBt(from);
    cb.to = toBt(to);
    if (!backfaces) cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    const GroundTree::Ray ray(cb.from, cb.to);
    const auto visit = [&cb](const Collider* c) { cb.visit(c->object_.get()); };
    const auto visitCrossed = [&](const std::vector<Collider*>& near) {
        for (const Collider* c : near)
            if (crossesBounds(ray, *c->object_)) cb.visit(c->object_.get());
    };
    if (nearby) {
        keepNearby(*nearby, from, to, triggers);
        visitCrossed(nearby->colliders);
        if (triggers) visitCrossed(nearby->triggers);
    } else {
        ground.raycast(cb.from, cb.to, visit);
        if (triggers) staticTriggers.raycast(cb.from, cb.to, visit);
    }
    if (triggers) {
        for (const Collider* c : riding)
            if (c->object_ && crossesBounds(ray, *c->object_)) cb.visit(c->object_.get());
    }
    for (const Rigidbody* body : bodies)
        if (body->inWorld_ && crossesBounds(ray, *body->body_)) cb.visit(body->body_.get());
    if (!cb.best.collider) return false;
    out = cb.best;
    out.distance = cb.m_closestHitFraction * glm::length(to - from);
    if (hitObject) *hitObject = cb.m_collisionObject;
    return true;
}

} // namespace skid
