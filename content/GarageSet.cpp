#include "content/GarageSet.h"

#include <cstdio>

#include "content/BikeLook.h"
#include "frontend/GarageRiderMotion.h"
#include "frontend/Garage_Bike_Stats.h"
#include "platform/core/Engine.h"
#include "platform/core/Turntable.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace skid {

namespace {

constexpr float kStandHeight = 0.16f;  // m, the turntable's top above the floor
const Vec3 kRiderSpot{2.1f, 0.0f, 1.9f};
const Vec3 kOverviewCamera{1.0f, 1.4f, -3.1f};
const Vec3 kOverviewLook{0.58f, 0.6f, 0.0f};

GameObject& put(Engine& e, const char* name, Transform* parent, Mesh mesh, std::shared_ptr<Material> mat, Vec3 at,
                Vec3 eulerDeg = Vec3(0.0f)) {
    GameObject& o = e.createObject(name, parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalRotation(euler(eulerDeg));
    o.addComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), std::move(mat));
    return o;
}

Light& light(Engine& e, const char* name, LightType type, Vec3 at, Vec3 lookAt, Vec3 colour, float intensity,
             float range, float angle = 30.0f) {
    GameObject& o = e.createObject(name);
    o.transform().setPosition(at);
    if (lookAt != at) o.transform().lookAt(lookAt);
    Light& l = o.addComponent<Light>();
    l.type = type;
    l.color = colour;
    l.intensity = intensity;
    l.range = range;
    l.spotAngle = angle;
    return l;
}

void room(Engine& e) {
    GameObject& room = e.createObject("Showroom");
    Transform* r = &room.transform();
    auto floor = BikeLook::material({0.16f, 0.17f, 0.19f, 1}, 0.55f);
    auto wall = BikeLook::material({0.23f, 0.25f, 0.30f, 1}, 0.1f);
    auto trim = BikeLook::material({0.10f, 0.10f, 0.12f, 1}, 0.3f);
    auto strip = BikeLook::material({0.9f, 0.95f, 1.0f, 1}, 0.0f);
    strip->emissive = {0.55f, 0.75f, 1.0f};
    auto accent = BikeLook::material({1.0f, 0.45f, 0.08f, 1}, 0.2f);
    accent->emissive = {0.9f, 0.35f, 0.05f};
    auto metal = BikeLook::material({0.34f, 0.35f, 0.38f, 1}, 0.6f);
    auto rubber = BikeLook::material({0.05f, 0.05f, 0.06f, 1}, 0.05f);

    put(e, "Floor", r, MeshBuilder::plane(30.0f, 30.0f, 12.0f), floor, {0, 0, 0});
    put(e, "BackWall", r, MeshBuilder::box({30.0f, 9.0f, 0.3f}), wall, {0, 4.5f, 7.0f});
    for (float side : {-1.0f, 1.0f})
        put(e, "SideWall", r, MeshBuilder::box({0.3f, 9.0f, 24.0f}), wall, {side * 9.0f, 4.5f, -3.0f});
    put(e, "Skirting", r, MeshBuilder::box({30.0f, 0.25f, 0.1f}), trim, {0, 0.12f, 6.82f});
    put(e, "LightStrip", r, MeshBuilder::box({16.0f, 0.12f, 0.05f}), strip, {0, 3.4f, 6.83f});
    put(e, "AccentStrip", r, MeshBuilder::box({16.0f, 0.06f, 0.05f}), accent, {0, 3.2f, 6.83f});
    for (float x : {-5.5f, -2.75f, 0.0f, 2.75f, 5.5f})
        put(e, "Panel", r, MeshBuilder::box({2.4f, 2.2f, 0.06f}), trim, {x, 1.9f, 6.82f});

    // The stand: a turntable disc on a plinth with a glowing ring round it.
    put(e, "Plinth", r, MeshBuilder::cylinder(1.4f, 0.06f, 48), trim, {0, 0.03f, 0});
    put(e, "Turntable", r, MeshBuilder::cylinder(1.28f, kStandHeight - 0.06f, 48), metal, {0, 0.06f + (kStandHeight - 0.06f) * 0.5f, 0});
    auto ring = BikeLook::material({0.3f, 0.6f, 1.0f, 1}, 0.0f);
    ring->emissive = {0.25f, 0.55f, 1.0f};
    put(e, "StandRing", r, MeshBuilder::torus(1.41f, 0.025f, 64, 6), ring, {0, 0.06f, 0}, {90, 0, 0});
    put(e, "RiderSpot", r, MeshBuilder::cylinder(0.6f, 0.04f, 32), trim, kRiderSpot + Vec3(0, 0.02f, 0));

    // A workshop corner: a tyre stack and a tool chest.
    for (int k = 0; k < 4; ++k)
        put(e, "SpareTyre", r, MeshBuilder::torus(0.33f, 0.11f, 24, 10), rubber, {-4.6f, 0.11f + 0.22f * k, 3.8f}, {90, 0, 0});
    put(e, "ToolChest", r, MeshBuilder::box({1.4f, 1.1f, 0.6f}), accent, {4.9f, 0.55f, 5.9f});
    put(e, "ChestTop", r, MeshBuilder::box({1.44f, 0.06f, 0.64f}), metal, {4.9f, 1.13f, 5.9f});
    // The room only receives shadows: only the bike and the rider throw any that show.
    for (MeshRenderer* m : room.getComponentsInChildren<MeshRenderer>(true)) m->castShadows = false;
}

// Two spot lights and the sun: each further light costs a software-rendered frame more than
// it adds to the picture (Process_GarageFrameMedian).
void lights(Engine& e) {
    // A low sun through the open front gives the shadows under the stand.
    const Vec3 sunward = euler(58.0f, 25.0f, 0.0f) * Vec3(0, 0, -1);
    light(e, "Sun", LightType::Directional, sunward * 10.0f, {0, 0, 0}, {1.0f, 0.96f, 0.9f}, 0.55f, 0.0f);
    light(e, "StandSpot", LightType::Spot, {0.6f, 5.2f, -2.2f}, {0, 0.6f, 0}, {1.0f, 0.97f, 0.92f}, 1.6f, 12.0f, 50.0f);
    light(e, "RiderSpot", LightType::Spot, kRiderSpot + Vec3(0.4f, 4.2f, -1.6f), kRiderSpot + Vec3(0, 1.0f, 0),
          {1.0f, 0.95f, 0.88f}, 2.0f, 9.0f, 45.0f);
    if (Renderer* r = e.system<Renderer>()) {
        RenderSettings& look = r->scene();
        look.skyZenith = {0.05f, 0.06f, 0.08f};
        look.skyHorizon = {0.09f, 0.10f, 0.13f};
        look.groundColor = {0.12f, 0.12f, 0.13f};
        look.ambientSky = {0.36f, 0.38f, 0.43f};
        look.fog = false;
        look.shadowDistance = 18.0f;
    }
}

Transform& bikePart(Engine& e, const char* name, Transform& parent, Transform& root, const Vec3& bikeFrame) {
    GameObject& o = e.createObject(name, &parent);
    o.transform().setPositionAndRotation(root.transformPoint(bikeFrame), root.rotation());
    return o.transform();
}

// A camera point in the bike's frame looking at a part of it: it turns with the turntable.
Transform& viewPoint(Engine& e, const char* name, Transform& bike, Vec3 at, Vec3 target) {
    GameObject& o = e.createObject(name, &bike);
    o.transform().setLocalPosition(at);
    o.transform().setLocalRotation(lookRotation(target - at));
    return o.transform();
}

std::string statsLine(const BikeDescription& d) {
    char line[96];
    std::snprintf(line, sizeof line, "Top speed %.0f  |  Power %.0f  |  %.0f kg", d.setting.LimitForwardSpeed,
                  d.setting.bikePower, d.mass);
    return line;
}

GameObject& displayBike(Engine& e, const GarageBike& b) {
    GameObject& bike = e.createObject(b.name);
    Transform& root = bike.transform();
    // The wheels stand on the turntable: the bike frame's ground is BikeLook::kGroundY.
    root.setPositionAndRotation({0, kStandHeight - BikeLook::kGroundY, 0}, euler(0, -35.0f, 0));
    const BikeDescription& d = b.description;
    BikeLookParts p;
    p.root = &root;
    p.mainBody = &bikePart(e, "MainBody", root, root, d.mainBody);
    p.bikeSteer = &bikePart(e, "bikeSteer", *p.mainBody, root, d.bikeSteer);
    p.wheelFront = &bikePart(e, "wheelFront", bikePart(e, "AxleFront", *p.bikeSteer, root, d.axleFront), root, d.axleFront);
    p.wheelBack = &bikePart(e, "wheelBack", bikePart(e, "AxleBack", *p.mainBody, root, d.axleBack), root, d.axleBack);
    BikeColours colours;
    colours.body = b.colours.body;
    colours.stripe = b.colours.stripe;
    BikeLook::dress(e, p, colours);

    Garage_Bike_Stats& stats = bike.addComponent<Garage_Bike_Stats>();
    stats.bikeName = b.name;
    stats.statsLine = statsLine(d);
    auto& prices = stats.Prices_Upgrades;
    prices.unlockPrice = b.price;
    prices.bikeLockPF = b.lockKey;
    prices.engineUGPF = b.engineKey;
    prices.brakesUGPF = b.brakesKey;
    prices.tyresUGPF = b.tyresKey;
    prices.baseUpgradePrice = b.upgradePrices[0];
    prices.firstUpgradePrice = b.upgradePrices[1];
    prices.secondUpgradePrice = b.upgradePrices[2];
    stats.engineView = &viewPoint(e, "EngineView", root, {1.35f, -0.3f, 0.6f}, {0, -0.5f, 0.3f});
    stats.tyreView = &viewPoint(e, "TyreView", root, {1.15f, -0.42f, -1.1f}, {0, -0.62f, -0.4f});
    stats.handlingView = &viewPoint(e, "BrakesView", root, {1.05f, -0.38f, 1.8f}, {0.05f, -0.62f, 1.1f});
    bike.addComponent<Turntable>().degreesPerSecond = 18.0f;
    return bike;
}

// A standing rider made of primitives, each limb on its own pivot so the idles can move it.
void riderModel(Engine& e, const GarageCatalogue& c, GarageSetObjects& out) {
    for (const GarageRider& r : c.riders) out.skins.push_back(BikeLook::material(r.suit, 0.35f));
    auto suit = out.skins.front();
    auto dark = BikeLook::material({0.12f, 0.12f, 0.14f, 1}, 0.4f);
    auto helmet = BikeLook::material({0.96f, 0.96f, 0.97f, 1}, 0.9f);
    auto visor = BikeLook::material({0.05f, 0.07f, 0.10f, 1}, 1.0f);
    GameObject& rider = e.createObject("GarageRider");
    rider.transform().setPositionAndRotation(kRiderSpot + Vec3(0, 0.04f, 0), euler(0, 200.0f, 0));
    GarageRiderMotion& motion = rider.addComponent<GarageRiderMotion>();
    auto limb = [&](const char* name, Transform& parent, Vec3 pivot) -> Transform& {
        GameObject& o = e.createObject(name, &parent);
        o.transform().setLocalPosition(pivot);
        return o.transform();
    };
    auto suitPiece = [&](const char* name, Transform& parent, Mesh mesh, Vec3 at, Vec3 turn = Vec3(0.0f)) {
        out.suit.push_back(put(e, name, &parent, std::move(mesh), suit, at, turn).getComponent<MeshRenderer>());
    };
    Transform& hips = limb("Hips", rider.transform(), {0, 0.95f, 0});
    suitPiece("Torso", hips, MeshBuilder::box({0.42f, 0.6f, 0.25f}), {0, 0.33f, 0});
    put(e, "Belt", &hips, MeshBuilder::box({0.43f, 0.07f, 0.26f}), dark, {0, 0.04f, 0});
    Transform& head = limb("Neck", hips, {0, 0.66f, 0});
    put(e, "Helmet", &head, MeshBuilder::sphere(0.165f, 18, 12), helmet, {0, 0.17f, 0});
    put(e, "Visor", &head, MeshBuilder::box({0.24f, 0.09f, 0.06f}), visor, {0, 0.18f, 0.15f});
    Transform* arms[2];
    Transform* legs[2];
    for (int k = 0; k < 2; ++k) {
        const float side = k == 0 ? -1.0f : 1.0f;
        arms[k] = &limb(k == 0 ? "LeftArm" : "RightArm", hips, {side * 0.27f, 0.58f, 0});
        suitPiece("Arm", *arms[k], MeshBuilder::box({0.12f, 0.6f, 0.13f}), {side * 0.02f, -0.3f, 0});
        put(e, "Glove", arms[k], MeshBuilder::sphere(0.065f, 10, 8), dark, {side * 0.02f, -0.64f, 0});
        legs[k] = &limb(k == 0 ? "LeftLeg" : "RightLeg", hips, {side * 0.11f, -0.02f, 0});
        suitPiece("Leg", *legs[k], MeshBuilder::box({0.16f, 0.78f, 0.18f}), {0, -0.4f, 0});
        put(e, "Boot", legs[k], MeshBuilder::box({0.16f, 0.14f, 0.28f}), dark, {0, -0.86f, 0.05f});
    }
    motion.hips = &hips;
    motion.head = &head;
    motion.leftArm = arms[0];
    motion.rightArm = arms[1];
    motion.leftLeg = legs[0];
    motion.rightLeg = legs[1];
    out.rider = &rider;
    out.riderMotion = &motion;
}

} // namespace

GarageSetObjects GarageSet::build(Engine& e, const GarageCatalogue& catalogue) {
    GarageSetObjects out;
    room(e);
    lights(e);
    for (const GarageBike& b : catalogue.bikes) out.bikes.push_back(&displayBike(e, b));
    riderModel(e, catalogue, out);

    GameObject& view = e.createObject("CharacterSelectionCamPos");
    // The whole rider between the name at the top and the buttons at the bottom.
    const Vec3 riderCam = kRiderSpot + Vec3(1.2f, 1.5f, -3.4f);
    view.transform().setPositionAndRotation(riderCam, lookRotation(kRiderSpot + Vec3(0, 1.15f, 0) - riderCam));
    out.riderView = &view.transform();

    GameObject& cam = e.createObject("MenuCamera");
    cam.setTag("MainCamera");
    cam.transform().setPositionAndRotation(kOverviewCamera, lookRotation(kOverviewLook - kOverviewCamera));
    Camera& camera = cam.addComponent<Camera>();
    camera.fieldOfView = 50.0f;
    camera.minHorizontalFieldOfView = 58.0f;  // upright the bike and rider still fit across
    camera.drawSky = false;
    camera.clearColor = {0.06f, 0.07f, 0.09f, 1.0f};
    camera.post.focusDistance = 1.5f;
    camera.post.focusRange = 0.7f;
    out.camera = &camera;
    return out;
}

} // namespace skid
