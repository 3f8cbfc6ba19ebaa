#pragma once
// Bullet's static triangle mesh, with two changes that leave every answer as it was:
//  - its collision tree is made when something first needs it (or taken from the world's
//    TriangleMeshCache when the same mesh was built before), not when the shape is made, so
//    the pieces of a track that nobody has reached yet cost nothing at start-up;
//  - its triangles are also filed in a TriangleGrid for the short rays of wheels. The grid
//    hands out the triangles whose bounds meet the ray's box, in the order the tree's walk
//    reaches them, to Bullet's own ray-triangle test.
// (Contact tests keep the tree: their boxes hold more triangles, and the grid saved nothing.)
// Bullet's own ray and sweep tests (performRaycast, performConvexcast) walk the tree through
// the base class without asking for it: a query that may reach a mesh calls treeFor() first.
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include "platform/core/Math.h"

namespace skid {

class TriangleGrid;
class TriangleMeshCache;

class GridTriangleMeshShape : public btBvhTriangleMeshShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    // `mesh` reads `vertices` (three per vertex) and `indices` (three per triangle); all
    // three must outlive the shape. `cache` may be null.
    GridTriangleMeshShape(btStridingMeshInterface* mesh, const std::vector<float>& vertices,
                          const std::vector<int>& indices, TriangleMeshCache* cache);
    ~GridTriangleMeshShape() override;

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

    // Hands the callback the triangles whose bounds meet [lo, hi] (in the mesh's frame), as
    // the tree's walk would; false, with nothing handed, when the box is too large for the
    // grid.
    bool trianglesNear(const Vec3& lo, const Vec3& hi, btTriangleCallback& callback) const;

    // Makes (or fetches) the collision tree if it is not there yet.
    void tree() const;
    // The same for any shape a query meets: only triangle mesh shapes have a tree, and in
    // this game every one of them is a GridTriangleMeshShape (MeshCollider makes them all).
    static void treeFor(const btCollisionShape& shape);

private:
    const TriangleGrid& grid() const;

    const std::vector<float>& vertices_;
    const std::vector<int>& indices_;
    TriangleMeshCache* cache_;
    // Made on first use; shared with the cache. The shape only reads them.
    mutable std::shared_ptr<btOptimizedBvh> tree_;
    mutable std::shared_ptr<const TriangleGrid> grid_;
};

} // namespace skid
