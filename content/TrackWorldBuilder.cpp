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
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace skid {

namespace {

constexpr float kPropStretch = 64.0f;   // m of road whose props share one draw
constexpr float kPropHandOver = 230.0f;  // m from the camera where props change to their far look
constexpr float kShadowBand = 35.0f;     // m past the edge within which props cast shadows
constexpr float kSettle = 0.1f;          // m a settled scenery prop is set into the ground

void addRenderer(Engine& e, GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, bool shadows, float from, float to) {
    GameObject& o = e.createObject(name, &parent.transform());
    auto& r = o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    r.castShadows = shadows;
    r.drawFrom = from;
    r.drawTo = to;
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

void land(Engine& e, GameObject& root, const TerrainShape& shape) {
    const WorldGround& g = shape.world().ground;
    auto ground = std::make_shared<Material>();
    ground->texture = GroundTextures::detail(g.texture);
    ground->specular = 0.04f;
    auto water = std::make_shared<Material>();
    water->texture = GroundTextures::ripples();
    water->specular = 0.9f;
    int count = 0;
    for (TerrainPiece& piece : TerrainMesher(shape).build()) {
        const std::string n = std::to_string(count++);
        addRenderer(e, root, "Land_" + n, std::move(piece.land), ground, false, 0.0f, 0.0f);
        if (piece.water) addRenderer(e, root, "Water_" + n, std::move(piece.water), water, false, 0.0f, 0.0f);
    }
}

void props(Engine& e, GameObject& root, const TerrainShape& shape, float waterLevel) {
    struct Group {
        ShapeBatch near, glow, far;
        bool shadows = false;
    };
    std::map<std::tuple<int, int, int>, Group> groups;
    for (const ScatteredProp& p : PropScatter::scatter(shape, waterLevel)) {
        const bool inner = p.beyond < kShadowBand;
        Group& g = groups[{static_cast<int>(p.along / kPropStretch), p.side < 0.0f ? 0 : 1, inner ? 0 : 1}];
        g.shadows = inner;
        PropShapes::near(p.place, g.near, g.glow);
        PropShapes::far(p.place, g.far);
    }
    const auto solid = ShapeBatch::material(false), glowing = ShapeBatch::material(true);
    int count = 0;
    for (auto& [key, g] : groups) {
        const std::string n = std::to_string(count++);
        if (!g.near.empty()) addRenderer(e, root, "Props_" + n, g.near.take(), solid, g.shadows, 0.0f, kPropHandOver);
        if (!g.glow.empty()) addRenderer(e, root, "Lamps_" + n, g.glow.take(), glowing, false, 0.0f, kPropHandOver);
        if (!g.far.empty()) addRenderer(e, root, "FarProps_" + n, g.far.take(), solid, false, kPropHandOver, 0.0f);
    }
}

} // namespace

TrackWorld TrackWorldBuilder::load(Engine& e, const TrackData& track) {
    auto loaded = TrackWorldLoader::forTrack(track.file);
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
    land(e, root, shape);
    const float water = world.water.present ? TerrainMesher(shape).waterLevel() : -1e30f;
    props(e, root, shape, water);
    TrackDressing::dress(e, world, shape.roads(), built, reversed);
    return root;
}

} // namespace skid
