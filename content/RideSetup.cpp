#include "content/RideSetup.h"

#include <algorithm>
#include <filesystem>

#include "ai/AI_Path.h"
#include "content/GameContext.h"
#include "content/NearCameraHider.h"
#include "content/PropLook.h"
#include "content/RideTracker.h"
#include "content/RoadTexture.h"
#include "content/TouchControls.h"
#include "content/TrackLoader.h"
#include "content/TrackVisuals.h"
#include "content/TrackWorldBuilder.h"
#include "platform/audio/AudioListenerAnchor.h"
#include "platform/core/Engine.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeEffectsKit.h"

namespace skid {

namespace {


Transform* partOf(GameObject& root, const char* name) { return root.transform().findDeep(name); }

// Sounds, lights and particles of a bike: the vehicle area's kit fits them.
void equip(GameObject& root, const RideSetup::Dress& d) {
    if (!d.sounds) return;
    BikeParts parts;
    parts.root = &root;
    parts.control = root.getComponent<BikeControl>();
    if (!parts.control) return;
    BikeEffectsKit::Options options;
    options.spatialSound = !d.ownBike;
    options.particleSeed = d.seed;
    BikeEffectsKit::equip(parts, *d.sounds, options);
}

// A camera point off the bike's right, looking back across it: the cinematic view.
void addSideView(Engine& e, GameObject& root) {
    GameObject& view = e.createObject("CameraViewSide", &root.transform());
    const Vec3 at(2.6f, 0.1f, 2.4f);
    view.transform().setLocalPosition(at);
    view.transform().setLocalRotation(lookRotation(Vec3(0.0f, -0.35f, 0.3f) - at));
    if (auto* c = root.getComponent<BikeControl>()) c->bikeSetting.cameraSwitchView.push_back(&view.transform());
}

} // namespace

void RideSetup::skyAndSun(Engine& e, const TrackWorld& world) { TrackWorldBuilder::sky(e, world); }

std::optional<TrackData> RideSetup::loadTrack(Engine& e, const std::string& path) {
    auto loaded = TrackLoader::loadFile(path);
    if (!loaded.ok()) {
        e.log().error(loaded.error().message());
        return std::nullopt;
    }
    return loaded.value();
}

std::optional<BikeDescription> RideSetup::loadBike(Engine& e, const GameContext& context) {
    const std::string dir = context.assetsDir + "/data/bikes";
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(dir, ec))
        if (f.path().extension() == ".json") files.push_back(f.path().string());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        e.log().error("no bike files in " + dir);
        return std::nullopt;
    }
    const size_t pick = context.bike >= 0 && context.bike < static_cast<int>(files.size())
                            ? static_cast<size_t>(context.bike) : 0;
    auto loaded = loadBikeDescription(files[pick]);
    if (!loaded.ok()) {
        e.log().error(loaded.error);
        return std::nullopt;
    }
    return *loaded.description;
}

std::vector<std::string> RideSetup::trackFiles(const GameContext& context) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(context.assetsDir + "/data/tracks", ec))
        if (f.path().extension() == ".json") files.push_back(f.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

BuiltTrack RideSetup::buildTrack(Engine& e, const TrackData& track, const TrackWorld& world, bool reversed) {
    TrackVisuals visuals;
    TrackBuildOptions options;
    options.reversed = reversed;
    visuals.install(options);
    BuiltTrack built = TrackBuilder::build(e, track, options);
    auto asphalt = BikeLook::material({1, 1, 1, 1}, 0.3f);
    asphalt->texture = RoadTexture::asphalt();
    for (GameObject* piece : built.surfaces) {
        const bool wall = piece->name().rfind("Wall", 0) == 0;
        if (wall) piece->setLayer(kSightBlockLayer);
        auto* mesh = piece->getComponent<MeshRenderer>();
        if (!mesh) continue;
        // Flat ground only receives shadows; as a caster it would fill the whole shadow map.
        mesh->castShadows = wall;
        if (piece->name().rfind("Road", 0) == 0 && piece->tag() == "street") mesh->material = asphalt;
    }
    PropLook props;
    for (GameObject* prop : built.props) {
        if (prop->tag() != "Scenery") continue;
        prop->setLayer(kSightBlockLayer);
        props.reshape(e, *prop);
    }
    TrackWorldBuilder::build(e, track, world, built, reversed);
    return built;
}

BikeParts RideSetup::bike(Engine& e, const BikeDescription& d, const Vec3& at, const Quat& facing,
                          const std::string& name, const Dress& how) {
    BikeParts parts = BikeFactory::build(e, d, at, facing, name);
    if (parts.root) dress(e, *parts.root, how);
    return parts;
}

void RideSetup::dress(Engine& e, GameObject& root, const Dress& how) {
    BikeLookParts look;
    look.root = &root.transform();
    look.mainBody = partOf(root, "MainBody");
    look.bikeSteer = partOf(root, "bikeSteer");
    look.wheelFront = partOf(root, "wheelFront");
    look.wheelBack = partOf(root, "wheelBack");
    look.bikerMan = partOf(root, "bikerMan");
    if (look.mainBody && look.bikeSteer && look.wheelFront && look.wheelBack && look.bikerMan)
        BikeLook::dress(e, look, how.colours);
    addSideView(e, root);
    equip(root, how);
}

Vec3 RideSetup::nodePosition(const AI_Path& path, int index, float lift) {
    index = std::clamp(index, 0, static_cast<int>(path.nodes.size()) - 1);
    return path.nodes[static_cast<size_t>(index)]->transform().position() + Vec3(0.0f, lift, 0.0f);
}

Quat RideSetup::facingAlong(const AI_Path& path, int index, int towards) {
    const Vec3 d = nodePosition(path, towards, 0.0f) - nodePosition(path, index, 0.0f);
    return lookRotation(Vec3(d.x, 0.0f, d.z));
}

BikeCamera& RideSetup::chaseCamera(Engine& e, GameObject& bikeRoot) {
    GameObject& cam = e.createObject("MainCamera");
    cam.setTag("MainCamera");
    Transform& target = bikeRoot.transform();
    cam.transform().setPositionAndRotation(target.position() - target.forward() * 5.0f + Vec3(0, 2.0f, 0),
                                           target.rotation());
    Camera& c = cam.addComponent<Camera>();
    c.fieldOfView = 60.0f;
    c.farClip = 900.0f;
    cam.addComponent<AudioListenerAnchor>();
    NearCameraHider& hider = cam.addComponent<NearCameraHider>();
    // From the rider's eyes the windscreen right below them would cover the road ahead.
    for (const char* name : {"Helmet", "Visor", "Screen"})
        if (Transform* t = bikeRoot.transform().findDeep(name))
            if (auto* mesh = t->gameObject().getComponent<MeshRenderer>()) hider.parts.push_back(mesh);
    BikeCamera& chase = cam.addComponent<BikeCamera>();
    chase.target = &target;
    chase.distance = 4.6f;
    chase.height = 1.1f;
    chase.Angle = 11.0f;
    chase.lineOfSightMask = layerBit(kSightBlockLayer);
    return chase;
}

std::optional<DashboardWidgets> RideSetup::dashboard(Engine& e, BikeCamera& camera, GameObject& bikeRoot,
                                                     const std::string& title) {
    const UiSystem* ui = e.system<UiSystem>();
    if (!ui) return std::nullopt;
    DashboardWidgets w = DashboardLayout::build(e, ui->sprites());
    w.title->text = title;
    camera.BikeUI.tachometerNeedle = w.needle;
    camera.BikeUI.barShiftGUI = w.boost;
    camera.BikeUI.speedText = w.speed;
    camera.BikeUI.GearText = w.gear;
    if (auto* control = bikeRoot.getComponent<BikeControl>()) TouchControls::wire(w, *control, &camera);
    return w;
}

RideTracker& RideSetup::tracker(Engine& e, AI_Path* path, int startIndex, int endIndex) {
    GameObject& o = e.createObject("RideStatus");
    RideTracker& t = o.addComponent<RideTracker>();
    t.path = path;
    t.startIndex = startIndex;
    t.endIndex = endIndex;
    return t;
}

BikeColours RideSetup::colours(int rider) {
    static const BikeColours kSet[] = {
        {{0.86f, 0.10f, 0.08f, 1}, {0.96f, 0.96f, 0.96f, 1}, {0.10f, 0.22f, 0.70f, 1}, {0.97f, 0.82f, 0.12f, 1}},
        {{0.10f, 0.45f, 0.90f, 1}, {0.98f, 0.85f, 0.10f, 1}, {0.12f, 0.12f, 0.14f, 1}, {0.95f, 0.95f, 0.95f, 1}},
        {{0.10f, 0.65f, 0.25f, 1}, {0.10f, 0.10f, 0.10f, 1}, {0.85f, 0.85f, 0.85f, 1}, {0.10f, 0.60f, 0.20f, 1}},
        {{0.98f, 0.55f, 0.05f, 1}, {0.10f, 0.10f, 0.12f, 1}, {0.35f, 0.10f, 0.45f, 1}, {0.15f, 0.15f, 0.18f, 1}},
    };
    return kSet[static_cast<size_t>(rider) % 4];
}

} // namespace skid
