/*
 * Stores meshes under a hash of their raw vertex and index bytes and finds them again by content.
 * A caller asks find first and, on nullptr, calls add and fills in the returned entry's tree and
 * grid; the entry is shared, so later finds see them.
 */
#include "platform/physics/TriangleMeshCache.h"

#include <functional>
#include <string_view>

namespace skid {

size_t TriangleMeshCache::keyOf(const std::vector<float>& vertices, const std::vector<int>& indices) {
    const std::hash<std::string_view> bytes;
    const size_t v = bytes({reinterpret_cast<const char*>(vertices.data()), vertices.size() * sizeof(float)});
    const size_t i = bytes({reinterpret_cast<const char*>(indices.data()), indices.size() * sizeof(int)});
    // Mixed unevenly, so that swapping the two hashes gives a different key.
    return v ^ (i + 0x9e3779b97f4a7c15ull + (v << 6) + (v >> 2));
}

std::shared_ptr<TriangleMeshCache::Entry> TriangleMeshCache::find(const std::vector<float>& vertices,
                                                                  const std::vector<int>& indices) const {
    const auto [first, last] = entries_.equal_range(keyOf(vertices, indices));
    // Different meshes can share a hash, so the arrays themselves decide.
    for (auto it = first; it != last; ++it)
        if (it->second->vertices == vertices && it->second->indices == indices) return it->second;
    return nullptr;
}

std::shared_ptr<TriangleMeshCache::Entry> TriangleMeshCache::add(const std::vector<float>& vertices,
                                                                 const std::vector<int>& indices) {
    auto entry = std::make_shared<Entry>();
    entry->vertices = vertices;
    entry->indices = indices;
    // No check for an existing entry: adding the same mesh twice files it twice.
    entries_.emplace(keyOf(vertices, indices), entry);
    ++count_;
    return entry;
}

} // namespace skid
