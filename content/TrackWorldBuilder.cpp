#include "content/TrackWorldBuilder.h"

#include <cmath>
#include <map>
#include <tuple>

#include "content/CentreLine.h"
#include "content/CloudTexture.h"
#include "content/GroundTextures.h"
#include "content/PropScatter.h"
#include "content/TerrainMesher.h"
#include "content/TrackDressing.h"
#include "content/TrackWorldLoader.h"
#include "content/WorldBoundary.h"
#include "platform/core/Engine.h"
#include "platform/core/ParallelFor.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace skid {

namespace {

constexpr float kPropStretch = 128.0f;  // m of road whose props share one draw
constexpr float kPropHandOver = 150.0f;  // m from the camera where props change to their far look
constexpr float kShadowBand = 35.0f;     // m past the edge within which props cast shadows
constexpr float kSettle = 0.1f;          // m a settled scenery prop is set into the ground

constexpr int kLandOrder = 1;        // after everything that stands on it
constexpr float kLandBlock = 512.0f;  // m: coarse land and water are drawn in blocks this size

MeshRenderer& addRenderer(Engine& e, GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                          std::shared_ptr<Material> material, bool shadows, float from, float to) {
    mesh->releaseAfterUpload = true;  // the world's meshes are only drawn once built
    GameObject& o = e.createObject(name, &parent.transform());
    auto& r = o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    r.castShadows = shadows;
    r.drawFrom = from;
    r.drawTo = to;
    return r;
}

// The track file's own scenery beyond the verge stands on the land, not at the road's height.
void settleScenery(const TerrainShape& shape, const BuiltTrack& built) {
    for (GameObject* prop : built.props) {
        if (prop->tag() != "Scenery") continue;
        const auto* box = prop->getComponent<BoxCollider>();
        Transform& t = prop->transform();
        const Vec3 at = t.position();
        if (!box || shape.sample(at.x, at.z).beyond <= 0.0f) continue;
        float lowest = 1e30f;
        for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1), Vec2(0, 0)}) {
            const Vec3 p = t.transformPoint(Vec3(corner.x * 0.5f * box->size.x, 0.0f, corner.y * 0.5f * box->size.z));
            lowest = std::min(lowest, shape.height(p.x, p.z));
        }
        t.setPosition(Vec3(at.x, lowest - kSettle, at.z));
    }
}

// The land's meshes, made without the engine so that they can be made off the main thread.
// Pieces drawn the same from near and far (coarse land, water) are merged into blocks:
// software GL pays more for each draw than for the few triangles in it.
struct LandMeshes {
    std::vector<TerrainPiece> pieces;  // those with a far look, drawn one by one
    std::map<std::pair<int, int>, std::shared_ptr<Mesh>> blocks;  // (block x * 2 + wet, block z)
};

LandMeshes meshLand(const TerrainShape& shape) {
    LandMeshes out;
    auto block = [&](const TerrainPiece& piece, bool wet) -> Mesh& {
        const auto key = std::make_pair(static_cast<int>(std::floor(piece.origin.x / kLandBlock)) * 2 + (wet ? 1 : 0),
                                        static_cast<int>(std::floor(piece.origin.y / kLandBlock)));
        auto& m = out.blocks[key];
        if (!m) m = std::make_shared<Mesh>();
        return *m;
    };
    for (TerrainPiece& piece : TerrainMesher(shape).build()) {
        if (piece.water) block(piece, true).append(*piece.water);
        if (!piece.farLand) {
            block(piece, false).append(*piece.land);
            continue;
        }
        out.pieces.push_back(std::move(piece));
    }
    return out;
}

void addLand(Engine& e, GameObject& root, const TerrainShape& shape, LandMeshes meshes) {
    const WorldGround& g = shape.world().ground;
    auto ground = std::make_shared<Material>();
    ground->texture = GroundTextures::detail(g.texture);
    ground->specular = 0.04f;
    auto water = std::make_shared<Material>();
    water->texture = GroundTextures::ripples();
    water->specular = 0.9f;
    int count = 0;
    for (TerrainPiece& piece : meshes.pieces) {
        const std::string n = std::to_string(count++);
        addRenderer(e, root, "Land_" + n, std::move(piece.land), ground, false, 0.0f, TerrainMesher::kHandOver)
            .drawOrder = kLandOrder;
        addRenderer(e, root, "FarLand_" + n, std::move(piece.farLand), ground, false, TerrainMesher::kHandOver, 0.0f)
            .drawOrder = kLandOrder;
    }
    for (auto& [key, mesh] : meshes.blocks) {
        const bool wet = key.first % 2 != 0;
        addRenderer(e, root, std::string(wet ? "Water_" : "LandBlock_") + std::to_string(count++), mesh,
                    wet ? water : ground, false, 0.0f, 0.0f)
            .drawOrder = kLandOrder;
    }
}

// The props' meshes, made without the engine as the land's are. Near looks by stretch, side
// and band (the band next to the road casts shadows); far looks, which cast none, by stretch
// and side.
struct PropMeshes {
    struct Near {
        ShapeBatch solid, glow;
        bool shadows = false;
    };
    std::map<std::tuple<int, int, int>, Near> near;
    std::map<std::pair<int, int>, ShapeBatch> far;
};

PropMeshes meshProps(const TerrainShape& shape, float waterLevel) {
    PropMeshes out;
    for (const ScatteredProp& p : PropScatter::scatter(shape, waterLevel)) {
        const bool inner = p.beyond < kShadowBand;
        const int stretch = static_cast<int>(p.along / kPropStretch), side = p.side < 0.0f ? 0 : 1;
        PropMeshes::Near& g = out.near[{stretch, side, inner ? 0 : 1}];
        g.shadows = inner;
        PropShapes::near(p.place, g.solid, g.glow);
        PropShapes::far(p.place, out.far[{stretch, side}]);
    }
    return out;
}

void addProps(Engine& e, GameObject& root, PropMeshes meshes) {
    const auto solid = ShapeBatch::material(false), glowing = ShapeBatch::material(true);
    int count = 0;
    for (auto& [key, g] : meshes.near) {
        const std::string n = std::to_string(count++);
        if (!g.solid.empty()) addRenderer(e, root, "Props_" + n, g.solid.take(), solid, g.shadows, 0.0f, kPropHandOver);
        if (!g.glow.empty()) addRenderer(e, root, "Lamps_" + n, g.glow.take(), glowing, false, 0.0f, kPropHandOver);
    }
    for (auto& [key, batch] : meshes.far)
        if (!batch.empty())
            addRenderer(e, root, "FarProps_" + std::to_string(count++), batch.take(), solid, false, kPropHandOver, 0.0f);
}

} // namespace

TrackWorld TrackWorldBuilder::load(Engine& e, const TrackData& track, const SurfaceTable* surfaces) {
    auto loaded = TrackWorldLoader::forTrack(track.file, surfaces);
    if (loaded.ok()) return loaded.value();
    e.log().error(loaded.error().message());
    return TrackWorld{};
}

void TrackWorldBuilder::sky(Engine& e, const TrackWorld& world) {
    const WorldSky& s = world.sky;
    GameObject& sun = e.createObject("Sun");
    // The light shines from where the sun is seen, so it travels the other way.
    sun.transform().setRotation(euler(s.sunElevation, s.sunAzimuth + 180.0f, 0.0f));
    Light& light = sun.addComponent<Light>();
    light.type = LightType::Directional;
    light.color = s.sunColor;
    light.intensity = s.sunIntensity;
    light.shadows = true;
    Renderer* r = e.system<Renderer>();
    if (!r) return;
    RenderSettings& look = r->scene();
    look.skyZenith = s.zenith;
    look.skyHorizon = s.horizon;
    look.ambientSky = s.ambientSky;
    look.groundColor = s.ambientGround;
    look.fog = true;
    look.fogColor = s.horizon;
    look.fogStart = s.fogStart;
    look.fogEnd = s.fogEnd;
    look.shadowDistance = 50.0f;
    look.clouds = s.clouds > 0.0f ? CloudTexture::paint(s.clouds) : nullptr;
}

GameObject& TrackWorldBuilder::build(Engine& e, const TrackData& track, const TrackWorld& world, const BuiltTrack& built,
                                     bool reversed) {
    GameObject& root = e.createObject("World");
    const CentreLine line(track, track.sampleSpacing);
    const TerrainShape shape(track, line, world);
    WorldBoundary::build(e, root, shape);
    settleScenery(shape, built);
    const Renderer* r = e.system<Renderer>();
    if (!r || !r->hasGl()) return root;
    // The land and the props are meshed side by side; only then do they join the scene, land
    // first as they always have.
    const float water = world.water.present ? TerrainMesher(shape).waterLevel() : -1e30f;
    LandMeshes landMeshes;
    PropMeshes propMeshes;
    parallelFor(2, [&](size_t i) {
        if (i == 0) landMeshes = meshLand(shape);
        else propMeshes = meshProps(shape, water);
    });
    addLand(e, root, shape, std::move(landMeshes));
    addProps(e, root, std::move(propMeshes));
    TrackDressing::dress(e, world, shape.roads(), built, reversed);
    return root;
}

} // namespace skid
