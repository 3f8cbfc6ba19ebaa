#pragma once
// Static triangle mesh (roads, terrain); its Bullet shape is a GridTriangleMeshShape. Front faces are those whose normal
// (b - a) x (c - a) faces the viewer; ray casts that ask for it skip back faces.
// Always static geometry: under a Rigidbody it stays in place and is not part of the body.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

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

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;

private:
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint32_t revision_ = 0;      // bumped by setMesh so the world rebuilds
    // Bullet keeps pointers into these while the shape lives.
    std::vector<float> scaledVertices_;
    std::vector<int> bulletIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshData_;
};

} // namespace skid
