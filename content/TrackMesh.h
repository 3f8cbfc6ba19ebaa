#pragma once
// Triangle data of one piece of a track (a road run of one surface, the verges, a wall, a
// ramp), in world coordinates. The same arrays feed the physics mesh collider and, where a
// renderer exists, the render mesh. Triangles are clockwise seen from their front (the world
// is left-handed): cross(v1 - v0, v2 - v0) points out of the surface.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace skid {

struct TrackMesh {
    enum class Part { Road, Verge, Wall, Ramp };

    Part part = Part::Road;
    std::string surface;  // ground tag of the collider
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;         // u across (0 ... 1), v along in metres / 10
    std::vector<uint32_t> indices;  // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }
    void addQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);  // a-b-c-d clockwise from the front
    // Removes triangles of (near) zero area: where a ramp meets the road its side faces
    // taper to a point, and a sliver there would give the physics a normal of NaN.
    void dropDegenerateTriangles();
};

} // namespace skid
