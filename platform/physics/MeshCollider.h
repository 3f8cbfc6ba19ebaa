#pragma once
// Static triangle mesh (roads, terrain). Front faces are those whose normal
// (b - a) x (c - a) faces the viewer; ray casts that ask for it skip back faces.
// Always static geometry: under a Rigidbody it stays in place and is not part of the body.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/TriangleGrid.h"

class btTriangleCallback;
class btTriangleIndexVertexArray;

namespace skid {

class MeshCollider : public Collider {
public:
    MeshCollider();
    MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    ~MeshCollider() override;

    // Replaces the mesh; three indices per triangle. Rebuilt before the next step.
    void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

    Vec3 shapeCenter() const override { return Vec3(0.0f); }

    // For the world's short rays, in the mesh's own frame: hands the callback every triangle
    // of the built shape whose bounds meet the box [lo, hi], as Bullet's tree walk hands them
    // (part 0, the triangle's index). False, with nothing handed, when there is no shape or
    // the box is too large for the grid.
    bool trianglesNear(const Vec3& lo, const Vec3& hi, btTriangleCallback& callback) const;

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;

private:
    std::vector<int> treeOrder() const;

    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint32_t revision_ = 0;      // bumped by setMesh so the world rebuilds
    // Bullet keeps pointers into these while the shape lives.
    std::vector<float> scaledVertices_;
    std::vector<int> bulletIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshData_;
    mutable std::unique_ptr<TriangleGrid> grid_;  // of the built shape, made on first use
};

} // namespace skid
