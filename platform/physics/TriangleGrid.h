#pragma once
// The triangles of a static mesh filed in a uniform grid over the ground plane (X and Z), for
// short rays such as the wheels': such a ray looks at the few triangles filed under the cells
// below it, where a walk of the mesh's tree starts at the root every time.
//
// Triangles are handed out in a fixed order of the caller's (the order in which the mesh's
// tree would reach them): when a ray meets two triangles at exactly the same point, the one
// it meets first must be the same one whichever way it was found.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace skid {

class TriangleGrid {
public:
    // Three floats per vertex and three indices per triangle, all in range; `order` lists
    // every triangle index once, in the order they are to be handed out.
    TriangleGrid(const std::vector<float>& vertices, const std::vector<int>& indices, const std::vector<int>& order);

    // Calls visit(triangle index) once for each triangle whose bounds meet the box [lo, hi],
    // in the grid's order. Returns false, visiting nothing, when the box covers more than two
    // cells either way: a long ray is better served by the mesh's tree.
    template <class Visit>
    bool forEachNear(const Vec3& lo, const Vec3& hi, Visit&& visit) const;

    float cellSize() const { return cell_; }

private:
    int cellOf(float v, float origin, int count) const;
    int column(float x) const;
    int row(float z) const;

    struct Bounds {
        Vec3 lo, hi;
    };
    Vec2 origin_{0.0f};
    float cell_ = 1.0f;
    int columns_ = 1, rows_ = 1;
    // Triangles are known by their place in the order (their rank) inside the grid.
    std::vector<std::uint32_t> cellStart_;  // columns_ * rows_ + 1 offsets into filed_
    std::vector<std::uint32_t> filed_;      // ranks, cell by cell, rising within a cell
    std::vector<Bounds> bounds_;            // per rank
    std::vector<int> triangle_;             // per rank: the triangle index
};

template <class Visit>
bool TriangleGrid::forEachNear(const Vec3& lo, const Vec3& hi, Visit&& visit) const {
    const int c0 = column(lo.x), c1 = column(hi.x);
    const int r0 = row(lo.z), r1 = row(hi.z);
    if (c1 - c0 > 1 || r1 - r0 > 1) return false;
    // At most four cells: their lists are merged by rank, a triangle filed in several once.
    constexpr int kMostCells = 4;
    const std::uint32_t* at[kMostCells];
    const std::uint32_t* end[kMostCells];
    int lists = 0;
    for (int r = std::max(r0, 0); r <= std::min(r1, rows_ - 1); ++r) {
        for (int c = std::max(c0, 0); c <= std::min(c1, columns_ - 1); ++c) {
            const size_t cell = static_cast<size_t>(r * columns_ + c);
            at[lists] = filed_.data() + cellStart_[cell];
            end[lists] = filed_.data() + cellStart_[cell + 1];
            ++lists;
        }
    }
    const auto meets = [&](const Bounds& b) {
        return b.lo.x <= hi.x && b.hi.x >= lo.x && b.lo.y <= hi.y && b.hi.y >= lo.y && b.lo.z <= hi.z && b.hi.z >= lo.z;
    };
    if (lists == 1) {  // the common case: one cell's list is in order already
        for (const std::uint32_t* p = at[0]; p != end[0]; ++p)
            if (meets(bounds_[*p])) visit(triangle_[*p]);
        return true;
    }
    for (;;) {
        int pick = -1;
        for (int i = 0; i < lists; ++i)
            if (at[i] != end[i] && (pick < 0 || *at[i] < *at[pick])) pick = i;
        if (pick < 0) return true;
        const std::uint32_t rank = *at[pick];
        for (int i = 0; i < lists; ++i)
            if (at[i] != end[i] && *at[i] == rank) ++at[i];
        if (meets(bounds_[rank])) visit(triangle_[rank]);
    }
}

} // namespace skid
