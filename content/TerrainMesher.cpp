#include "content/TerrainMesher.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ParallelFor.h"

namespace skid {

namespace {

// Threads meshing the land at once: each that allocates keeps a heap of its own, whose spare
// memory stays with the process, and past four the land comes no sooner.
constexpr unsigned kMeshThreads = 4;

constexpr float kSkirt = 6.0f;        // m a piece's skirt hangs below its edge
constexpr float kWaterCell = 32.0f;   // m: the water is flat, it needs only enough vertices to light
constexpr float kFineWithin = 90.0f;  // m from the road: the finest grid (the canyon's walls)
constexpr float kMidWithin = 320.0f;

float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

struct Arrays {
    std::vector<Vec3> positions, normals;
    std::vector<Vec4> colors;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;

    // `relief`: m above the nearest verge edge. A top-down projection would draw the grain out
    // into stripes down a cliff, so the climb is added along the way the slope faces.
    // Taken by value: callers pass this mesh's own vertices, which the first push may move.
    uint32_t add(Vec3 p, Vec3 n, Vec4 c, float tile, float relief) {
        positions.push_back(p);
        normals.push_back(n);
        colors.push_back(c);
        uvs.emplace_back((p.x - n.x * relief) / tile, (p.z - n.z * relief) / tile);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // a-b-c-d clockwise seen from the front.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { triangles.insert(triangles.end(), {a, b, c, a, c, d}); }
    std::shared_ptr<Mesh> mesh() {
        auto m = std::make_shared<Mesh>();
        m->assign(std::move(positions), std::move(normals), {}, std::move(colors), std::move(uvs), std::move(triangles));
        return m;
    }
};

} // namespace

float TerrainMesher::cellFor(float roadDistance) {
    if (roadDistance < kFineWithin) return 4.0f;
    if (roadDistance < kMidWithin) return 8.0f;
    return kFarCell;
}

float TerrainMesher::toleranceFor(float roadDistance) {
    if (roadDistance < kFineWithin) return 0.25f;
    if (roadDistance < kMidWithin) return 0.6f;
    return 2.0f;
}

Vec4 TerrainMesher::colour(const TerrainSample& s, const Vec3& normal, float x, float z) const {
    const WorldGround& g = shape_.world().ground;
    const float shade = 1.0f + 0.10f * noise(x, z);
    Vec3 flat = g.flat;
    if (g.hasFarther) flat = glm::mix(flat, g.farther, smoothstep(g.fartherFrom, g.fartherFrom + 40.0f, s.beyond));
    Vec3 rock = g.steep;
    if (!g.strata.empty()) {
        // Bands follow the height, wavering a little so they do not look ruled.
        const float band = s.height / g.strataHeight + 0.15f * noise(x * 0.5f, z * 0.5f);
        const auto n = static_cast<int>(g.strata.size());
        rock = g.strata[static_cast<size_t>(((static_cast<int>(std::floor(band)) % n) + n) % n)];
    }
    const float steep = smoothstep(0.16f, 0.34f, 1.0f - normal.y);
    return Vec4(glm::mix(flat, rock, steep) * shade, 1.0f);
}

float TerrainMesher::noise(float x, float z) const { return noise_.value(x / 23.0f, z / 23.0f); }

TerrainMesher::Grid TerrainMesher::sampled(const Vec2& origin, float cell) const {
    Grid g;
    g.cells = static_cast<int>(std::lround(kChunk / cell));
    g.cell = cell;
    g.origin = origin;
    const int m = g.cells + 3;
    g.samples.resize(static_cast<size_t>(m * m));
    for (int j = -1; j <= g.cells + 1; ++j)
        for (int i = -1; i <= g.cells + 1; ++i)
            g.at(i, j) = shape_.sample(origin.x + static_cast<float>(i) * cell, origin.y + static_cast<float>(j) * cell);
    return g;
}

TerrainMesher::Grid TerrainMesher::coarser(const Grid& fine, int factor) const {
    Grid g;
    g.cells = fine.cells / factor;
    g.cell = fine.cell * static_cast<float>(factor);
    g.origin = fine.origin;
    const int m = g.cells + 3;
    g.samples.resize(static_cast<size_t>(m * m));
    for (int j = -1; j <= g.cells + 1; ++j)
        for (int i = -1; i <= g.cells + 1; ++i) {
            const bool inside = i >= 0 && j >= 0 && i <= g.cells && j <= g.cells;
            g.at(i, j) = inside ? fine.at(i * factor, j * factor)
                                : shape_.sample(g.origin.x + static_cast<float>(i) * g.cell,
                                                g.origin.y + static_cast<float>(j) * g.cell);
        }
    return g;
}

float TerrainMesher::error(const Grid& fine, const Grid& coarse) {
    const int factor = coarse.cells > 0 ? fine.cells / coarse.cells : 1;
    float worst = 0.0f;
    for (int j = 0; j <= fine.cells; ++j)
        for (int i = 0; i <= fine.cells; ++i) {
            const int ci = std::min(i / factor, coarse.cells - 1), cj = std::min(j / factor, coarse.cells - 1);
            const float tx = static_cast<float>(i - ci * factor) / static_cast<float>(factor);
            const float tz = static_cast<float>(j - cj * factor) / static_cast<float>(factor);
            const float h0 = coarse.at(ci, cj).height + (coarse.at(ci + 1, cj).height - coarse.at(ci, cj).height) * tx;
            const float h1 = coarse.at(ci, cj + 1).height + (coarse.at(ci + 1, cj + 1).height - coarse.at(ci, cj + 1).height) * tx;
            worst = std::max(worst, std::fabs(fine.at(i, j).height - (h0 + (h1 - h0) * tz)));
        }
    return worst;
}

std::shared_ptr<Mesh> TerrainMesher::land(const Grid& g, float& lowest) const {
    const int n = g.cells + 1;
    const float tile = shape_.world().ground.tile;
    Arrays a;
    lowest = 1e30f;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const TerrainSample& s = g.at(i, j);
            const float x = g.origin.x + static_cast<float>(i) * g.cell, z = g.origin.y + static_cast<float>(j) * g.cell;
            const Vec3 normal = glm::normalize(Vec3(g.at(i - 1, j).height - g.at(i + 1, j).height, 2.0f * g.cell,
                                                    g.at(i, j - 1).height - g.at(i, j + 1).height));
            a.add(Vec3(x, s.height, z), normal, colour(s, normal, x, z), tile, s.height - s.edgeHeight);
            lowest = std::min(lowest, s.height);
        }
    auto index = [n](int i, int j) { return static_cast<uint32_t>(j * n + i); };
    for (int j = 0; j < g.cells; ++j)
        for (int i = 0; i < g.cells; ++i) a.quad(index(i, j), index(i, j + 1), index(i + 1, j + 1), index(i + 1, j));
    // Skirts: each edge again, hung kSkirt lower and facing out, so a crack towards a piece on
    // a coarser grid shows the skirt instead of the sky.
    auto skirt = [&](int i0, int j0, int di, int dj, bool flip) {
        for (int k = 0; k < g.cells; ++k) {
            const uint32_t p = index(i0 + di * k, j0 + dj * k), q = index(i0 + di * (k + 1), j0 + dj * (k + 1));
            const uint32_t pd = a.add(a.positions[p] - Vec3(0, kSkirt, 0), a.normals[p], a.colors[p], tile, 0.0f);
            const uint32_t qd = a.add(a.positions[q] - Vec3(0, kSkirt, 0), a.normals[q], a.colors[q], tile, 0.0f);
            if (flip) a.quad(p, pd, qd, q);
            else a.quad(p, q, qd, pd);
        }
    };
    skirt(0, 0, 1, 0, false);
    skirt(0, g.cells, 1, 0, true);
    skirt(0, 0, 0, 1, true);
    skirt(g.cells, 0, 0, 1, false);
    return a.mesh();
}

std::shared_ptr<Mesh> TerrainMesher::water(const Vec2& origin) const {
    const WorldWater& w = shape_.world().water;
    const int cells = static_cast<int>(kChunk / kWaterCell);
    const float y = waterLevel();
    Arrays a;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            a.add(Vec3(origin.x + static_cast<float>(i) * kWaterCell, y, origin.y + static_cast<float>(j) * kWaterCell),
                  Vec3(0, 1, 0), Vec4(w.color, 1.0f), 8.0f, 0.0f);
    const int n = cells + 1;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto k = static_cast<uint32_t>(j * n + i);
            a.quad(k, k + static_cast<uint32_t>(n), k + static_cast<uint32_t>(n) + 1, k + 1);
        }
    return a.mesh();
}

std::vector<TerrainPiece> TerrainMesher::layout() const {
    std::vector<TerrainPiece> pieces;
    const Vec2 lo = shape_.boundsMin(), hi = shape_.boundsMax();
    const float halfDiagonal = 0.5f * std::sqrt(2.0f) * kChunk;
    const float reach = shape_.world().reach;
    for (float z = lo.y; z < hi.y; z += kChunk)
        for (float x = lo.x; x < hi.x; x += kChunk) {
            const RoadPoint road = shape_.roads().nearest(Vec3(x + 0.5f * kChunk, 0.0f, z + 0.5f * kChunk), reach + halfDiagonal);
            if (!road.found) continue;
            TerrainPiece piece;
            piece.origin = Vec2(x, z);
            piece.roadDistance = std::max(0.0f, road.distance - halfDiagonal);
            piece.cell = cellFor(piece.roadDistance);
            pieces.push_back(std::move(piece));
        }
    return pieces;
}

std::vector<TerrainPiece> TerrainMesher::build() const {
    std::vector<TerrainPiece> pieces = layout();
    // Each piece reads only the shape and writes only itself: the cores share them.
    parallelFor(pieces.size(), [&](size_t i) { mesh(pieces[i]); }, kMeshThreads);
    return pieces;
}

void TerrainMesher::mesh(TerrainPiece& piece) const {
    const Grid fine = sampled(piece.origin, piece.cell);
    // The coarsest grid that follows the land closely enough: flat land needs few cells.
    const float tolerance = toleranceFor(piece.roadDistance);
    Grid chosen = fine;
    for (int factor = static_cast<int>(std::lround(kFarCell / piece.cell)); factor > 1; factor /= 2) {
        Grid candidate = coarser(fine, factor);
        if (error(fine, candidate) <= tolerance) {
            chosen = std::move(candidate);
            break;
        }
    }
    float lowest = 0.0f;
    piece.cell = chosen.cell;
    piece.land = land(chosen, lowest);
    if (chosen.cell < kFarCell) {
        float unused = 0.0f;
        piece.farLand = land(coarser(fine, static_cast<int>(std::lround(kFarCell / fine.cell))), unused);
    }
    if (shape_.world().water.present && lowest < waterLevel()) piece.water = water(piece.origin);
}

} // namespace skid
