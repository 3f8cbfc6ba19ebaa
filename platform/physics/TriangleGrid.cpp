/*
 * Builds a flat grid over X and Z in which each cell lists the triangles whose bounds reach it.
 * Triangles are handled by rank, their place in the caller's order, and the cell lists lie end to
 * end in one array with an offset per cell. Building and lookup share the same cell arithmetic, so
 * a query finds a triangle under the cells it was filed in.
 */
#include "platform/physics/TriangleGrid.h"

#include <algorithm>
#include <cmath>

namespace skid {

namespace {

// Cells about as long as a track's cross-sections are apart; a mesh larger than this many
// cells a side gets larger cells instead.
constexpr float kCellSize = 2.0f;  // m
constexpr int kMostCellsASide = 256;

} // namespace

TriangleGrid::TriangleGrid(const std::vector<float>& vertices, const std::vector<int>& indices,
                           const std::vector<int>& order)
    : triangle_(order) {
    const size_t triangles = triangle_.size();
    bounds_.resize(triangles);
    Vec3 lo(1e30f), hi(-1e30f);
    for (size_t rank = 0; rank < triangles; ++rank) {
        const auto t = static_cast<size_t>(triangle_[rank]);
        Bounds b{Vec3(1e30f), Vec3(-1e30f)};
        for (size_t k = 0; k < 3; ++k) {
            const size_t v = static_cast<size_t>(indices[3 * t + k]) * 3;
            const Vec3 p(vertices[v], vertices[v + 1], vertices[v + 2]);
            b.lo = glm::min(b.lo, p);
            b.hi = glm::max(b.hi, p);
        }
        bounds_[rank] = b;
        lo = glm::min(lo, b.lo);
        hi = glm::max(hi, b.hi);
    }
    // An empty mesh would leave the inverted start bounds; this gives one empty cell instead.
    if (triangles == 0) lo = hi = Vec3(0.0f);
    origin_ = Vec2(lo.x, lo.z);
    const float extent = std::max(hi.x - lo.x, hi.z - lo.z);
    // A mesh 1024 m long gets 4 m cells; up to 512 m they stay at 2 m.
    cell_ = std::max(kCellSize, extent / static_cast<float>(kMostCellsASide));
    columns_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)));
    rows_ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cell_)));

    // Two passes: count each cell's triangles, then file them.
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    cellStart_.assign(cells + 1, 0);
    auto eachCell = [&](const Bounds& b, auto&& f) {
        // Clamping matters at the far edge: bounds ending exactly on the last cell's border come
        // out as `count`.
        const int c0 = std::clamp(column(b.lo.x), 0, columns_ - 1), c1 = std::clamp(column(b.hi.x), 0, columns_ - 1);
        const int r0 = std::clamp(row(b.lo.z), 0, rows_ - 1), r1 = std::clamp(row(b.hi.z), 0, rows_ - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) f(static_cast<size_t>(r * columns_ + c));
    };
    // Counts go one place up, so the running sum turns them into starts: counts 2, 0, 3 give
    // offsets 0, 2, 2, 5.
    for (const Bounds& b : bounds_) eachCell(b, [&](size_t cell) { ++cellStart_[cell + 1]; });
    for (size_t i = 0; i < cells; ++i) cellStart_[i + 1] += cellStart_[i];
    filed_.resize(cellStart_[cells]);
    std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    // Filing by rising rank keeps each cell's list sorted, which the merge in forEachNear relies
    // on.
    for (size_t rank = 0; rank < triangles; ++rank)
        eachCell(bounds_[rank], [&](size_t cell) { filed_[next[cell]++] = static_cast<std::uint32_t>(rank); });
}

// The cell along one axis: -1 before the first (or not a number), `count` past the last.
int TriangleGrid::cellOf(float v, float origin, int count) const {
    const float f = (v - origin) / cell_;
    if (!(f >= 0.0f)) return -1;
    // Compared as floats before the cast, since casting a value beyond int's range is undefined.
    if (f >= static_cast<float>(count)) return count;
    return static_cast<int>(f);
}

int TriangleGrid::column(float x) const { return cellOf(x, origin_.x, columns_); }
int TriangleGrid::row(float z) const { return cellOf(z, origin_.y, rows_); }

} // namespace skid
