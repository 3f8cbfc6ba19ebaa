/*
 * Splits quads into indexed triangles along the a-c diagonal and filters the index list, leaving
 * the vertices alone.
 */
#include "content/TrackMesh.h"

namespace skid {

void TrackMesh::addQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

void TrackMesh::dropDegenerateTriangles() {
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec3& a = positions[indices[t]];
        const Vec3& b = positions[indices[t + 1]];
        const Vec3& c = positions[indices[t + 2]];
        // The cross product's length is twice the area; a triangle with two equal corners gives 0.
        if (glm::length(glm::cross(b - a, c - a)) < 1e-6f) continue;
        kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
    }
    indices = std::move(kept);
}

} // namespace skid
