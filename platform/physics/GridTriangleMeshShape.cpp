#include "platform/physics/GridTriangleMeshShape.h"

#include <numeric>

#include "platform/physics/TriangleGrid.h"
#include "platform/physics/TriangleMeshCache.h"

namespace skid {

namespace {

// The order in which a walk of the tree reaches the triangles: its leaves as they lie in the
// node array, which the walk goes through front to back.
std::vector<int> walkOrder(btOptimizedBvh& tree, size_t triangles) {
    std::vector<int> order;
    order.reserve(triangles);
    const auto& nodes = tree.getQuantizedNodeArray();
    for (int i = 0; i < nodes.size() && order.size() < triangles; ++i)
        if (nodes[i].isLeafNode()) order.push_back(nodes[i].getTriangleIndex());
    if (order.size() != triangles) {  // not a quantized tree: no order to keep
        order.resize(triangles);
        std::iota(order.begin(), order.end(), 0);
    }
    return order;
}

} // namespace

GridTriangleMeshShape::GridTriangleMeshShape(btStridingMeshInterface* mesh, const std::vector<float>& vertices,
                                             const std::vector<int>& indices, TriangleMeshCache* cache)
    : btBvhTriangleMeshShape(mesh, true, false), vertices_(vertices), indices_(indices), cache_(cache) {}

GridTriangleMeshShape::~GridTriangleMeshShape() = default;

void GridTriangleMeshShape::tree() const {
    if (tree_) return;
    std::shared_ptr<TriangleMeshCache::Entry> cached = cache_ ? cache_->find(vertices_, indices_) : nullptr;
    if (cached && cached->tree) {
        tree_ = cached->tree;
        grid_ = cached->grid;
    } else {
        // What Bullet's own buildOptimizedBvh makes, but owned here so that the cache can share it.
        tree_ = std::shared_ptr<btOptimizedBvh>(new btOptimizedBvh());
        tree_->build(m_meshInterface, true, m_localAabbMin, m_localAabbMax);
        if (cache_) (cached ? cached : cache_->add(vertices_, indices_))->tree = tree_;
    }
    // Bullet's queries read the tree through the base; it is made once, on first use.
    const_cast<GridTriangleMeshShape*>(this)->setOptimizedBvh(tree_.get());
}

void GridTriangleMeshShape::treeFor(const btCollisionShape& shape) {
    if (shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) static_cast<const GridTriangleMeshShape&>(shape).tree();
}

const TriangleGrid& GridTriangleMeshShape::grid() const {
    if (grid_) return *grid_;
    tree();
    if (grid_) return *grid_;
    grid_ = std::make_shared<const TriangleGrid>(vertices_, indices_, walkOrder(*tree_, indices_.size() / 3));
    if (cache_)
        if (std::shared_ptr<TriangleMeshCache::Entry> cached = cache_->find(vertices_, indices_)) cached->grid = grid_;
    return *grid_;
}

bool GridTriangleMeshShape::trianglesNear(const Vec3& lo, const Vec3& hi, btTriangleCallback& callback) const {
    return grid().forEachNear(lo, hi, [&](int t) {
        // The triangle as Bullet's tree walk reads it from the mesh (its scale is 1).
        btVector3 triangle[3];
        for (size_t k = 0; k < 3; ++k) {
            const float* v = &vertices_[static_cast<size_t>(indices_[3 * static_cast<size_t>(t) + k]) * 3];
            triangle[k] = btVector3(v[0], v[1], v[2]);
        }
        callback.processTriangle(triangle, 0, t);
    });
}

void GridTriangleMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                                const btVector3& aabbMax) const {
    tree();
    btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
}

} // namespace skid
