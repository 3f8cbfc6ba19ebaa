#pragma once
// Cuts the land of a TerrainShape into square pieces of kChunk metres, so the renderer draws
// only those in view. A piece next to the road gets a fine grid, one further out a coarser
// one, and one far out a few big cells; each piece hangs a skirt from its edges so no crack
// shows where a fine piece meets a coarse one. Colours go into the vertices (grass on the
// flat, rock or strata on the steep, the farther colour further out); the world's detail
// texture multiplies them. Where the land dips below the world's water a flat sheet of water
// covers the piece.
#include <memory>
#include <vector>

#include "content/TerrainShape.h"
#include "platform/render/Mesh.h"

namespace skid {

struct TerrainPiece {
    std::shared_ptr<Mesh> land;
    std::shared_ptr<Mesh> water;  // none where the land stays dry
    Vec2 origin{0.0f};            // (x, z) of its corner with the least x and z, m
    float cell = 0.0f;            // m between grid lines
};

class TerrainMesher {
public:
    static constexpr float kChunk = 128.0f;  // m

    explicit TerrainMesher(const TerrainShape& shape) : shape_(shape) {}

    std::vector<TerrainPiece> build() const;
    // The grid spacing a piece gets when its nearest point lies `roadDistance` m from the road.
    static float cellFor(float roadDistance);
    // The water's height over the whole land (only meaningful when the world has water), m.
    float waterLevel() const { return shape_.lowestEdge() + shape_.world().water.level; }

private:
    std::shared_ptr<Mesh> land(const Vec2& origin, int cells, float& lowest) const;
    std::shared_ptr<Mesh> water(const Vec2& origin) const;
    Vec4 colour(const TerrainSample& s, const Vec3& normal, float x, float z) const;
    // A gentle mottle over the ground's colours, -1 ... 1.
    float noise(float x, float z) const;

    const TerrainShape& shape_;
    ValueNoise noise_{0xc0105};
};

} // namespace skid
