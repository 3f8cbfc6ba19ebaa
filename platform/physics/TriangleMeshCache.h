#pragma once
// The collision trees and triangle grids that a world has made for its triangle meshes,
// kept by their vertices and indices for the world's whole life: a scene that is built again
// (a retried race, the next ride on the same track) gets them back instead of building them
// anew. A track's trees take a few hundred kilobytes; a run holds those of the tracks it rode.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class btOptimizedBvh;

namespace skid {

class TriangleGrid;

class TriangleMeshCache {
public:
    struct Entry {
        std::vector<float> vertices;  // three per vertex
        std::vector<int> indices;     // three per triangle
        std::shared_ptr<btOptimizedBvh> tree;
        std::shared_ptr<const TriangleGrid> grid;  // may be made later than the tree
    };

    // The entry for exactly this mesh, or nullptr.
    std::shared_ptr<Entry> find(const std::vector<float>& vertices, const std::vector<int>& indices) const;
    // Files a new entry for the mesh (its arrays are copied) and returns it.
    std::shared_ptr<Entry> add(const std::vector<float>& vertices, const std::vector<int>& indices);

    size_t size() const { return count_; }

private:
    static size_t keyOf(const std::vector<float>& vertices, const std::vector<int>& indices);

    std::unordered_multimap<size_t, std::shared_ptr<Entry>> entries_;
    size_t count_ = 0;
};

} // namespace skid
