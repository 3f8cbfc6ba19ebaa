#pragma once
// Cuts the land of a TerrainShape into square pieces of kChunk metres, so the renderer draws
// only those in view. A piece next to the road gets a fine grid, one further out a coarser
// one, and one far out a few big cells; a piece seen from afar is drawn on a coarse grid
// whatever it has near by (software GL pays for every vertex). Each piece hangs a skirt from
// its edges so no crack shows where a fine grid meets a coarse one. Colours go into the vertices (grass on the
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
    // The same land on a coarse grid, for a camera further than kHandOver from the piece;
    // none when `land` is coarse already.
    std::shared_ptr<Mesh> farLand;
    std::shared_ptr<Mesh> water;  // none where the land stays dry
    Vec2 origin{0.0f};            // (x, z) of its corner with the least x and z, m
    float roadDistance = 0.0f;    // m from the road to the piece's nearest point, about
    float cell = 0.0f;            // m between grid lines of `land`
};

class TerrainMesher {
public:
    static constexpr float kChunk = 128.0f;     // m
    static constexpr float kHandOver = 220.0f;  // m from a piece's centre where its far look takes over
    static constexpr float kFarCell = 32.0f;    // m between grid lines of the far look

    explicit TerrainMesher(const TerrainShape& shape) : shape_(shape) {}

    // The pieces the land is cut into, without their meshes: every kChunk square within the
    // world's reach of the road, with the grid spacing it gets.
    std::vector<TerrainPiece> layout() const;
    // The same pieces with their land and water meshes.
    std::vector<TerrainPiece> build() const;
    // The finest grid spacing a piece may get when its nearest point lies `roadDistance` m
    // from the road, and how far (m) a coarser grid may stray from the land there: a piece
    // takes the coarsest grid within that.
    static float cellFor(float roadDistance);
    static float toleranceFor(float roadDistance);
    // The water's height over the whole land (only meaningful when the world has water), m.
    float waterLevel() const { return shape_.lowestEdge() + shape_.world().water.level; }

private:
    // Samples of a piece on a square grid, with one ring of neighbours outside it for normals
    // that match across the pieces' edges.
    struct Grid {
        int cells = 0;
        float cell = 0.0f;
        Vec2 origin{0.0f};
        std::vector<TerrainSample> samples;
        TerrainSample& at(int i, int j) { return samples[static_cast<size_t>((j + 1) * (cells + 3) + i + 1)]; }
        const TerrainSample& at(int i, int j) const {
            return samples[static_cast<size_t>((j + 1) * (cells + 3) + i + 1)];
        }
    };
    // The land, far land and water meshes of a laid-out piece.
    void mesh(TerrainPiece& piece) const;
    Grid sampled(const Vec2& origin, float cell) const;
    // Every `factor`-th line of `fine`, with its own ring.
    Grid coarser(const Grid& fine, int factor) const;
    // How far the land drawn on `coarse` strays from `fine` at fine's points, m.
    static float error(const Grid& fine, const Grid& coarse);
    std::shared_ptr<Mesh> land(const Grid& g, float& lowest) const;
    std::shared_ptr<Mesh> water(const Vec2& origin) const;
    Vec4 colour(const TerrainSample& s, const Vec3& normal, float x, float z) const;
    // A gentle mottle over the ground's colours, -1 ... 1.
    float noise(float x, float z) const;

    const TerrainShape& shape_;
    ValueNoise noise_{0xc0105};
};

} // namespace skid
