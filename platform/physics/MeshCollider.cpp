#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <numeric>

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
    bulletIndices_.assign(indices_.begin(), indices_.begin() + static_cast<std::ptrdiff_t>(triangles * 3));
    grid_.reset();
    meshData_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles), bulletIndices_.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices_.size()), scaledVertices_.data(), 3 * static_cast<int>(sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(meshData_.get(), true, true);
}

// The order in which a walk of the shape's tree reaches the triangles: its leaves as they
// lie in the node array, which the walk goes through front to back.
std::vector<int> MeshCollider::treeOrder() const {
    const size_t triangles = bulletIndices_.size() / 3;
    std::vector<int> order;
    order.reserve(triangles);
    if (builtShape()) {
        // makeShape builds a quantized tree; Bullet offers its nodes through non-const calls only.
        auto* mesh = const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(builtShape()));
        const auto& nodes = mesh->getOptimizedBvh()->getQuantizedNodeArray();
        for (int i = 0; i < nodes.size() && order.size() < triangles; ++i)
            if (nodes[i].isLeafNode()) order.push_back(nodes[i].getTriangleIndex());
    }
    if (order.size() != triangles) {
        order.resize(triangles);
        std::iota(order.begin(), order.end(), 0);
    }
    return order;
}

bool MeshCollider::trianglesNear(const Vec3& lo, const Vec3& hi, btTriangleCallback& callback) const {
    if (!meshData_) return false;
    if (!grid_) grid_ = std::make_unique<TriangleGrid>(scaledVertices_, bulletIndices_, treeOrder());
    return grid_->forEachNear(lo, hi, [&](int t) {
        btVector3 triangle[3];
        for (size_t k = 0; k < 3; ++k) {
            const float* v = &scaledVertices_[static_cast<size_t>(bulletIndices_[3 * static_cast<size_t>(t) + k]) * 3];
            triangle[k] = btVector3(v[0], v[1], v[2]);
        }
        callback.processTriangle(triangle, 0, t);
    });
}

} // namespace skid
