#pragma once
// Layers are the GameObject's layer numbers 0 ... 31; a mask is a bit set of them.
#include <cstdint>
#include <initializer_list>

namespace skid {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kNoLayers = 0u;

// The mask of one layer; 0 for a number outside 0 ... 31.
constexpr LayerMask layerBit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (LayerMask{1} << layer) : LayerMask{0};
}

constexpr LayerMask layerMask(std::initializer_list<int> layers) {
    LayerMask m = 0;
    for (int l : layers) m |= layerBit(l);
    return m;
}

constexpr bool maskHasLayer(LayerMask mask, int layer) { return (mask & layerBit(layer)) != 0; }
constexpr LayerMask maskWith(LayerMask mask, int layer) { return mask | layerBit(layer); }
constexpr LayerMask maskWithout(LayerMask mask, int layer) { return mask & ~layerBit(layer); }

} // namespace skid
