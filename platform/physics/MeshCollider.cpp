/*
 * Keeps a triangle mesh and turns it into a Bullet shape on request. setMesh only stores the mesh
 * and bumps a revision, which changes the shape key; makeShape then checks the data, bakes the
 * scale into flat arrays and wraps them for Bullet without another copy. The shape reads those
 * member arrays, so an earlier shape must be out of use before makeShape runs again.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/GridTriangleMeshShape.h"
#include "platform/physics/PhysicsWorld.h"

namespace skid {

MeshCollider::MeshCollider() = default;

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    setMesh(std::move(vertices), std::move(indices));
}

MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++revision_;
}

Collider::ShapeKey MeshCollider::shapeKey() const {
    return {static_cast<float>(revision_), static_cast<float>(vertices_.size()), static_cast<float>(indices_.size()),
            0, 0, 0, 0, 0};
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) {
    const size_t triangles = indices_.size() / 3;
    if (triangles == 0 || !isFinite(scale)) return nullptr;
    // Bullet reads vertices by index without a range check, so one bad index refuses the whole
    // mesh. Passing this also proves there is at least one vertex, which the bounds below start
    // from.
    for (std::uint32_t i : indices_)
        if (i >= vertices_.size()) return nullptr;
    for (const Vec3& v : vertices_)
        if (!isFinite(v)) return nullptr;
    // The scale is baked into our copy: a scaled BVH shape would need a wrapper per scale.
    scaledVertices_.clear();
    scaledVertices_.reserve(vertices_.size() * 3);
    for (const Vec3& v : vertices_) {
        const Vec3 s = v * scale;
        scaledVertices_.insert(scaledVertices_.end(), {s.x, s.y, s.z});
    }
    // Leftover indices are dropped: 8 indices make 2 triangles, and 6 are copied.
    bulletIndices_.assign(indices_.begin(), indices_.begin() + static_cast<std::ptrdiff_t>(triangles * 3));
    meshData_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles), bulletIndices_.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices_.size()), scaledVertices_.data(), 3 * static_cast<int>(sizeof(float)));
    // The bounds Bullet would find by walking every triangle for its extreme vertices.
    Vec3 lo(scaledVertices_[0], scaledVertices_[1], scaledVertices_[2]), hi = lo;
    for (size_t i = 0; i < scaledVertices_.size(); i += 3) {
        const Vec3 p(scaledVertices_[i], scaledVertices_[i + 1], scaledVertices_[i + 2]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Must come before the shape is made: its base constructor takes these bounds if present.
    meshData_->setPremadeAabb(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
    TriangleMeshCache* cache = world() ? &world()->triangleMeshes() : nullptr;
    return std::make_unique<GridTriangleMeshShape>(meshData_.get(), scaledVertices_, bulletIndices_, cache);
}

} // namespace skid
