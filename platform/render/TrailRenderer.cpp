/*
 * Records where an object has been and turns those points into a ribbon that faces the camera.
 * update() ages, drops and adds points; lateUpdate() then rebuilds the whole mesh from them.
 * points_ runs from oldest to newest, and both the trimming and the texture coordinates rely on
 * that order.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace skid {

void TrailRenderer::onCreated() {
    MeshRenderer::forEffect(gameObject(), mesh_);
}

void TrailRenderer::simulate(float dt) {
    // Written as a negated test so that NaN is refused along with negative steps.
    if (!(dt >= 0.0f) || !isFinite(dt)) return;
    for (Point& p : points_) p.age += dt;
    std::erase_if(points_, [this](const Point& p) { return p.age >= time; });
    // Comes after ageing, so a trail that stops emitting still fades away.
    if (!emitting) return;
    const Vec3 here = transform().position();
    if (!isFinite(here)) return;
    if (points_.empty() || glm::length(here - points_.back().position) >= minVertexDistance) {
        points_.push_back({here, 0.0f});
        // Drops the oldest point; the floor of 2 is the fewest that make a ribbon.
        if (static_cast<int>(points_.size()) > std::max(maxPoints, 2)) points_.erase(points_.begin());
    }
}

void TrailRenderer::update() { simulate(engine().time().deltaTime()); }

void TrailRenderer::lateUpdate() {
    Vec3 eye = transform().position() + Vec3(0.0f, 10.0f, 0.0f);  // headless: seen from above
    if (const Camera* cam = Renderer::mainCamera(engine())) eye = cam->transform().position();
    rebuildMesh(eye);
}

void TrailRenderer::onDisable() {
    // Kept, the old points would join a long straight streak to wherever the object is when
    // the trail comes back on.
    clear();
    // With no points left this assigns an empty mesh, and the eye position goes unused.
    rebuildMesh(Vec3(0.0f));
}

void TrailRenderer::rebuildMesh(const Vec3& eye) {
    std::vector<Vec3> pos, nor;
    std::vector<Vec4> col;
    std::vector<Vec2> uv;
    std::vector<uint32_t> tri;
    const size_t n = points_.size();
    if (n >= 2) {
        const Transform& t = transform();
        pos.reserve(n * 2);
        nor.reserve(n * 2);
        col.reserve(n * 2);
        uv.reserve(n * 2);
        tri.reserve((n - 1) * 6);
        for (size_t i = 0; i < n; ++i) {
            const Vec3 p = points_[i].position;
            // Direction from the previous point to the next; at either end the point itself stands
            // in for the missing neighbour.
            const Vec3 along = points_[std::min(i + 1, n - 1)].position - points_[i > 0 ? i - 1 : 0].position;
            const Vec3 toEye = eye - p;
            Vec3 side = glm::cross(along, toEye);
            const float len = glm::length(side);
            // The cross product vanishes when the eye looks straight along the trail or two points
            // coincide, so a fixed axis avoids dividing by zero.
            side = len > 1e-6f ? side / len : Vec3(1.0f, 0.0f, 0.0f);
            const float life = time > 0.0f ? clamp01(points_[i].age / time) : 1.0f;
            // Half the width goes to each side: widths 1 to 0 at half the lifetime give 0.25.
            const float half = 0.5f * lerp(startWidth, endWidth, life);
            const Vec3 facing = glm::length(toEye) > 1e-6f ? glm::normalize(toEye) : Vec3(0.0f, 1.0f, 0.0f);
            // Points are stored in world space but the mesh is local, so the trail stays behind as
            // the object moves.
            pos.push_back(t.inverseTransformPoint(p + side * half));
            pos.push_back(t.inverseTransformPoint(p - side * half));
            nor.insert(nor.end(), 2, t.inverseTransformDirection(facing));
            const Vec4 c = startColor + (endColor - startColor) * life;
            col.insert(col.end(), 2, c);
            const float v = static_cast<float>(i) / static_cast<float>(n - 1);
            uv.emplace_back(0.0f, v);
            uv.emplace_back(1.0f, v);
        }
        for (uint32_t i = 0; i + 1 < n; ++i) {
            const uint32_t a = 2 * i;
            // Each point owns two vertices, so the first segment uses 0, 2, 1 and 1, 2, 3.
            tri.insert(tri.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
    mesh_->assign(std::move(pos), std::move(nor), {}, std::move(col), std::move(uv), std::move(tri));
}

} // namespace skid
