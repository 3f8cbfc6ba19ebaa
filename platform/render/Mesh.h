#pragma once
// Triangle mesh data on the CPU. The renderer uploads it and re-uploads whenever the version
// moves, so a mesh rebuilt every few frames (skid marks, particles) stays cheap to keep.
// Missing optional arrays are filled with defaults at upload (normal up, white, uv 0).
//
// Most of a track's meshes (land, props, road) are built whole once and never read again:
// those set `releaseAfterUpload`, and once the GPU holds them their arrays are let go
// (releaseData), keeping bounds and counts. Code that changes such a mesh afterwards gives it
// every array again (assign).
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace skid {

class Mesh {
public:
    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec4>& tangents() const { return tangents_; }
    const std::vector<Vec4>& colors() const { return colors_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }

    void setPositions(std::vector<Vec3> v);
    void setNormals(std::vector<Vec3> v);
    void setTangents(std::vector<Vec4> v);
    void setColors(std::vector<Vec4> v);
    void setUvs(std::vector<Vec2> v);
    // Three indices per triangle, clockwise seen from the front (the world is left-handed).
    void setTriangles(std::vector<uint32_t> v);
    // Replaces every array at once (one re-upload): for meshes rebuilt whole each frame.
    // An empty optional array is filled with defaults at upload.
    void assign(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec4> tangents,
                std::vector<Vec4> colors, std::vector<Vec2> uvs, std::vector<uint32_t> triangles);
    void clear();

    // Smooth normals from the triangles (area weighted).
    void recalculateNormals();
    // Appends another mesh moved by `m` (used to merge primitives into one draw).
    void append(const Mesh& other, const Mat4& m = Mat4(1.0f));

    size_t vertexCount() const { return released_ ? releasedVertices_ : positions_.size(); }
    size_t triangleCount() const { return (released_ ? releasedIndices_ : triangles_.size()) / 3; }
    // False when an index points past the vertices, an optional array has the wrong size, or
    // any vertex value is not finite.
    bool valid() const;

    // Bounding sphere in mesh space, updated with the positions.
    Vec3 boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }
    uint64_t version() const { return version_; }

    // Lets the arrays go when the GPU holds them (see above). Off for meshes that code reads,
    // appends from or changes piece by piece after they are first drawn.
    bool releaseAfterUpload = false;
    // Forgets the arrays (only of a mesh that asks for it); the version does not move, so the
    // copy on the GPU stays current. A released mesh cannot be uploaded again.
    void releaseData() const;
    bool released() const { return released_; }

private:
    void touch() {
        released_ = false;
        ++version_;
    }
    void updateBounds();

    // Mutable so that the renderer, which sees meshes as const, can let them go.
    mutable std::vector<Vec3> positions_;
    mutable std::vector<Vec3> normals_;
    mutable std::vector<Vec4> tangents_;
    mutable std::vector<Vec4> colors_;
    mutable std::vector<Vec2> uvs_;
    mutable std::vector<uint32_t> triangles_;
    mutable bool released_ = false;
    mutable size_t releasedVertices_ = 0;
    mutable size_t releasedIndices_ = 0;
    Vec3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
    uint64_t version_ = 1;
};

} // namespace skid
