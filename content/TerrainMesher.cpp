#include "content/TerrainMesher.h"

#include <algorithm>
#include <cmath>

namespace skid {

namespace {

constexpr float kSkirt = 6.0f;        // m a piece's skirt hangs below its edge
constexpr float kWaterCell = 32.0f;   // m: the water is flat, it needs only enough vertices to light
constexpr float kFineWithin = 60.0f;  // m from the road: the finest grid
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

    uint32_t add(const Vec3& p, const Vec3& n, const Vec4& c, float tile) {
        positions.push_back(p);
        normals.push_back(n);
        colors.push_back(c);
        uvs.emplace_back(p.x / tile, p.z / tile);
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
    if (roadDistance < kFineWithin) return kChunk / 32.0f;
    if (roadDistance < kMidWithin) return kChunk / 16.0f;
    return kChunk / 4.0f;
}

Vec4 TerrainMesher::colour(const TerrainSample& s, const Vec3& normal, float x, float z) const {
    const WorldGround& g = shape_.world().ground;
    const float shade = 1.0f + 0.10f * noise(x, z);
    Vec3 flat = g.flat;
    if (g.hasFarther) flat = glm::mix(flat, g.farther, smoothstep(g.fartherFrom, g.fartherFrom + 40.0f, s.beyond));
    Vec3 rock = g.steep;
    if (!g.strata.empty()) {
        // Bands follow the height, wavering a little so they do not look ruled.
        const float band = s.height / g.strataHeight + 0.35f * noise(x * 0.5f, z * 0.5f);
        const auto n = static_cast<int>(g.strata.size());
        rock = g.strata[static_cast<size_t>(((static_cast<int>(std::floor(band)) % n) + n) % n)];
    }
    const float steep = smoothstep(0.16f, 0.34f, 1.0f - normal.y);
    return Vec4(glm::mix(flat, rock, steep) * shade, 1.0f);
}

float TerrainMesher::noise(float x, float z) const { return noise_.value(x / 23.0f, z / 23.0f); }

std::shared_ptr<Mesh> TerrainMesher::land(const Vec2& origin, int cells, float& lowest) const {
    const float cell = kChunk / static_cast<float>(cells);
    const int n = cells + 1;
    // Heights with a ring of neighbours round the piece, for normals that match across edges.
    const int m = n + 2;
    std::vector<TerrainSample> samples(static_cast<size_t>(m * m));
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i)
            samples[static_cast<size_t>(j * m + i)] =
                shape_.sample(origin.x + static_cast<float>(i - 1) * cell, origin.y + static_cast<float>(j - 1) * cell);
    auto at = [&](int i, int j) -> const TerrainSample& { return samples[static_cast<size_t>((j + 1) * m + i + 1)]; };
    const float tile = shape_.world().ground.tile;
    Arrays a;
    lowest = 1e30f;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const TerrainSample& s = at(i, j);
            const float x = origin.x + static_cast<float>(i) * cell, z = origin.y + static_cast<float>(j) * cell;
            const Vec3 normal = glm::normalize(Vec3(at(i - 1, j).height - at(i + 1, j).height, 2.0f * cell,
                                                    at(i, j - 1).height - at(i, j + 1).height));
            a.add(Vec3(x, s.height, z), normal, colour(s, normal, x, z), tile);
            lowest = std::min(lowest, s.height);
        }
    auto index = [n](int i, int j) { return static_cast<uint32_t>(j * n + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) a.quad(index(i, j), index(i, j + 1), index(i + 1, j + 1), index(i + 1, j));
    // Skirts: each edge again, hung kSkirt lower, facing both ways.
    auto skirt = [&](int i0, int j0, int di, int dj) {
        for (int k = 0; k < cells; ++k) {
            const uint32_t p = index(i0 + di * k, j0 + dj * k), q = index(i0 + di * (k + 1), j0 + dj * (k + 1));
            const uint32_t pd = a.add(a.positions[p] - Vec3(0, kSkirt, 0), a.normals[p], a.colors[p], tile);
            const uint32_t qd = a.add(a.positions[q] - Vec3(0, kSkirt, 0), a.normals[q], a.colors[q], tile);
            a.quad(p, q, qd, pd);
            a.quad(p, pd, qd, q);
        }
    };
    skirt(0, 0, 1, 0);
    skirt(0, cells, 1, 0);
    skirt(0, 0, 0, 1);
    skirt(cells, 0, 0, 1);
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
                  Vec3(0, 1, 0), Vec4(w.color, 1.0f), 8.0f);
    const int n = cells + 1;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto k = static_cast<uint32_t>(j * n + i);
            a.quad(k, k + static_cast<uint32_t>(n), k + static_cast<uint32_t>(n) + 1, k + 1);
        }
    return a.mesh();
}

std::vector<TerrainPiece> TerrainMesher::build() const {
    std::vector<TerrainPiece> pieces;
    const Vec2 lo = shape_.boundsMin(), hi = shape_.boundsMax();
    const float halfDiagonal = 0.5f * std::sqrt(2.0f) * kChunk;
    const float reach = shape_.world().reach;
    for (float z = lo.y; z < hi.y; z += kChunk)
        for (float x = lo.x; x < hi.x; x += kChunk) {
            const Vec2 origin(x, z);
            const Vec3 centre(x + 0.5f * kChunk, 0.0f, z + 0.5f * kChunk);
            const RoadPoint road = shape_.roads().nearest(centre, reach + halfDiagonal);
            if (!road.found) continue;
            const float closest = std::max(0.0f, road.distance - halfDiagonal);
            TerrainPiece piece;
            piece.origin = origin;
            piece.cell = cellFor(closest);
            float lowest = 0.0f;
            piece.land = land(origin, static_cast<int>(std::lround(kChunk / piece.cell)), lowest);
            if (shape_.world().water.present && lowest < waterLevel()) piece.water = water(origin);
            pieces.push_back(std::move(piece));
        }
    return pieces;
}

} // namespace skid
