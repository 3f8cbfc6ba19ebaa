/*
 * Holds a mesh's vertex and index arrays, along with the bounding sphere and version number that
 * describe them. Changes to the arrays end in touch(), which moves the version and marks the mesh
 * as holding data again, and changes to positions refresh the sphere as well. releaseData is the
 * exception: it empties the arrays but leaves the version and bounds alone.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace skid {

void Mesh::setPositions(std::vector<Vec3> v) {
    positions_ = std::move(v);
    updateBounds();
    touch();
}
void Mesh::setNormals(std::vector<Vec3> v) { normals_ = std::move(v); touch(); }
void Mesh::setTangents(std::vector<Vec4> v) { tangents_ = std::move(v); touch(); }
void Mesh::setColors(std::vector<Vec4> v) { colors_ = std::move(v); touch(); }
void Mesh::setUvs(std::vector<Vec2> v) { uvs_ = std::move(v); touch(); }
void Mesh::setTriangles(std::vector<uint32_t> v) { triangles_ = std::move(v); touch(); }

void Mesh::assign(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec4> tangents,
                  std::vector<Vec4> colors, std::vector<Vec2> uvs, std::vector<uint32_t> triangles) {
    positions_ = std::move(positions);
    normals_ = std::move(normals);
    tangents_ = std::move(tangents);
    colors_ = std::move(colors);
    uvs_ = std::move(uvs);
    triangles_ = std::move(triangles);
    updateBounds();
    touch();
}

void Mesh::clear() {
    positions_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uvs_.clear();
    triangles_.clear();
    updateBounds();
    touch();
}

void Mesh::releaseData() const {
    if (!releaseAfterUpload || released_) return;
    // The counts are taken before the arrays are emptied, because vertexCount and triangleCount
    // answer from them afterwards. The early return above keeps a second call from overwriting
    // them with zeros.
    releasedVertices_ = positions_.size();
    releasedIndices_ = triangles_.size();
    positions_ = {};
    normals_ = {};
    tangents_ = {};
    colors_ = {};
    uvs_ = {};
    triangles_ = {};
    released_ = true;
}

void Mesh::recalculateNormals() {
    std::vector<Vec3> n(positions_.size(), Vec3(0.0f));
    // Stopping at i + 2 ignores an incomplete triangle at the end, and triangles pointing past the
    // vertices are skipped, so this can run on a mesh that valid() would reject.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
        // Unnormalised cross product: larger triangles weigh more.
        const Vec3 f = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    for (auto& v : n) {
        const float len = glm::length(v);
        // A vertex that no triangle uses, or whose triangles have no area or cancel out, has no
        // direction to normalise and gets straight up instead.
        v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
    }
    setNormals(std::move(n));
}

namespace {
// Extends one optional array to match the joined vertex count. If neither mesh has it, it stays
// empty; otherwise the side lacking it is padded. Adding 3 coloured vertices to 4 uncoloured ones
// gives 4 fill values followed by the 3 colours. A source of the wrong size is replaced by fill as
// a whole.
template <class T>
void appendOrFill(std::vector<T>& dst, const std::vector<T>& src, size_t oldCount, size_t addCount,
                  const T& fill) {
    if (dst.empty() && src.empty()) return;
    dst.resize(oldCount, fill);
    if (src.size() == addCount) dst.insert(dst.end(), src.begin(), src.end());
    else dst.resize(oldCount + addCount, fill);
}
} // namespace

void Mesh::append(const Mesh& other, const Mat4& m) {
    const size_t base = positions_.size();
    const size_t add = other.positions_.size();
    // The inverse transpose keeps normals perpendicular under uneven scaling. Stretching x by 2
    // turns the normal (1, 1, 0) into (0.5, 1, 0) and the surface direction (1, -1, 0) into (2,
    // -1, 0), whose dot product is still 0. Tangents lie in the surface, so they take the plain
    // matrix. It needs an invertible m.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    std::vector<Vec3> p;
    p.reserve(add);
    for (const auto& v : other.positions_) p.emplace_back(Vec3(m * Vec4(v, 1.0f)));
    std::vector<Vec3> n;
    for (const auto& v : other.normals_) n.emplace_back(glm::normalize(nm * v));
    std::vector<Vec4> t;
    for (const auto& v : other.tangents_) t.emplace_back(Vec4(glm::normalize(glm::mat3(m) * Vec3(v)), v.w));
    appendOrFill(normals_, n, base, add, Vec3(0, 1, 0));
    appendOrFill(tangents_, t, base, add, Vec4(1, 0, 0, 1));
    appendOrFill(colors_, other.colors_, base, add, Vec4(1.0f));
    appendOrFill(uvs_, other.uvs_, base, add, Vec2(0.0f));
    positions_.insert(positions_.end(), p.begin(), p.end());
    // Indices shift by the vertex count from before the append: with 4 vertices already here, the
    // other mesh's index 2 becomes 6.
    for (uint32_t i : other.triangles_) triangles_.push_back(static_cast<uint32_t>(base) + i);
    updateBounds();
    touch();
}

bool Mesh::valid() const {
    const size_t n = positions_.size();
    // An optional array is either absent or has exactly one entry per vertex.
    auto fits = [n](size_t s) { return s == 0 || s == n; };
    if (!fits(normals_.size()) || !fits(tangents_.size()) || !fits(colors_.size()) || !fits(uvs_.size()))
        return false;
    if (triangles_.size() % 3 != 0) return false;
    if (!std::all_of(triangles_.begin(), triangles_.end(), [n](uint32_t i) { return i < n; })) return false;
    // One NaN corner is enough to make a triangle draw as garbage or not at all.
    const auto finite = [](const auto& values) {
        return std::all_of(values.begin(), values.end(),
                           [](const auto& v) { return !glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v)); });
    };
    return finite(positions_) && finite(normals_) && finite(tangents_) && finite(colors_) && finite(uvs_);
}

void Mesh::updateBounds() {
    if (positions_.empty()) {
        boundsCenter_ = Vec3(0.0f);
        boundsRadius_ = 0.0f;
        return;
    }
    Vec3 lo = positions_[0], hi = positions_[0];
    for (const auto& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The centre is the middle of the bounding box, but the radius reaches only to the farthest
    // vertex, which can be much less than the box's corner. For the six points one unit out along
    // the axes it is 1, not the square root of 3.
    boundsCenter_ = (lo + hi) * 0.5f;
    float r2 = 0.0f;
    for (const auto& p : positions_) r2 = std::max(r2, glm::dot(p - boundsCenter_, p - boundsCenter_));
    boundsRadius_ = std::sqrt(r2);
}

} // namespace skid
