/*
 * Builds the three-dimensional scene behind the garage's widgets: the showroom, its lights, every
 * bike of the catalogue on the stand, the rider beside it and the camera. The objects belong to
 * the engine; the result only carries pointers to those that the garage moves, shows or recolours.
 * Bikes and skins are returned in the catalogue's order, so an index into the catalogue also fits
 * these lists. The bikes all stand at the same place, so only one can be on show without
 * overlapping the others. The stand's height and the rider's spot are shared constants, which
 * keeps models, lights and the rider's camera in line.
 */
#include "content/GarageSet.h"

#include <cstdio>

#include "content/BikeLook.h"
#include "content/RiderBuilder.h"
#include "content/RiderKit.h"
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

// Used both for the turntable's mesh and for the height at which the bikes are placed, so a change
// moves the two together.
constexpr float kStandHeight = 0.16f;  // m, the turntable's top above the floor
// The floor disc, the rider, the rider's spot light and the rider's camera are all placed from
// this point.
const Vec3 kRiderSpot{2.1f, 0.0f, 1.9f};
constexpr float kSuitSpecular = 0.35f;  // as the race paints the chosen suit
const Vec4 kHelmet{0.97f, 0.82f, 0.12f, 1.0f};
const Vec3 kOverviewCamera{1.0f, 1.4f, -3.1f};
const Vec3 kOverviewLook{0.58f, 0.6f, 0.0f};

// Adds one mesh object at a place local to its parent, with the rotation in degrees. Each call
// makes its own mesh, while a material passed to several calls is shared by them, so changing it
// later changes all those objects.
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
    // With both points equal there is no direction to turn to, so the light then keeps its default
    // rotation.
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
    // The plinth fills the first 0.06 m, so the disc is 0.16 - 0.06 = 0.10 m high. Cylinders are
    // placed by their middle, which gives 0.06 + 0.05 = 0.11 m, and the top ends at 0.16 m.
    put(e, "Turntable", r, MeshBuilder::cylinder(1.28f, kStandHeight - 0.06f, 48), metal, {0, 0.06f + (kStandHeight - 0.06f) * 0.5f, 0});
    auto ring = BikeLook::material({0.3f, 0.6f, 1.0f, 1}, 0.0f);
    ring->emissive = {0.25f, 0.55f, 1.0f};
    // The quarter turn about x lays the ring flat; the spare tyres below are laid down in the same
    // way.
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
    // A directional light has the same direction everywhere, so the 10 m distance serves only to
    // aim it at the origin.
    light(e, "Sun", LightType::Directional, sunward * 10.0f, {0, 0, 0}, {1.0f, 0.96f, 0.9f}, 0.55f, 0.0f);
    light(e, "StandSpot", LightType::Spot, {0.6f, 5.2f, -2.2f}, {0, 0.6f, 0}, {1.0f, 0.97f, 0.92f}, 1.6f, 12.0f, 50.0f);
    light(e, "RiderSpot", LightType::Spot, kRiderSpot + Vec3(0.4f, 4.2f, -1.6f), kRiderSpot + Vec3(0, 1.0f, 0),
          {1.0f, 0.95f, 0.88f}, 2.0f, 9.0f, 45.0f);
    // Without a renderer these settings are skipped and the rest of the set is still built. The
    // reference is to the renderer's own scene settings, so the changes take effect there
    // directly.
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

// The bike's description gives each part's place in the bike's frame, not relative to its parent
// part. The place is therefore turned into a world position through the root and set after
// parenting, which keeps nested parts right. The root must already stand in its final place when
// this is called.
Transform& bikePart(Engine& e, const char* name, Transform& parent, Transform& root, const Vec3& bikeFrame) {
    GameObject& o = e.createObject(name, &parent);
    o.transform().setPositionAndRotation(root.transformPoint(bikeFrame), root.rotation());
    return o.transform();
}

// A camera point in the bike's frame looking at a part of it: it turns with the turntable.
Transform& viewPoint(Engine& e, const char* name, Transform& bike, Vec3 at, Vec3 target) {
    GameObject& o = e.createObject(name, &bike);
    o.transform().setLocalPosition(at);
    // The rotation is worked out from two points in the bike's own frame, so it is set as a local
    // one; at and target must differ to give a direction.
    o.transform().setLocalRotation(lookRotation(target - at));
    return o.transform();
}

// Values are rounded to whole numbers, and snprintf cuts the line at 95 characters if it would be
// longer.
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
    // The front axle hangs from the steering part and the back axle from the main body, so
    // steering turns only the front wheel. Each wheel is a child of its axle at the same point and
    // can spin without turning the axle.
    p.wheelFront = &bikePart(e, "wheelFront", bikePart(e, "AxleFront", *p.bikeSteer, root, d.axleFront), root, d.axleFront);
    p.wheelBack = &bikePart(e, "wheelBack", bikePart(e, "AxleBack", *p.mainBody, root, d.axleBack), root, d.axleBack);
    // Only the body and stripe colours come from the catalogue; any other colour keeps its
    // default.
    BikeColours colours;
    colours.body = b.colours.body;
    colours.stripe = b.colours.stripe;
    BikeLook::dress(e, p, colours);

    Garage_Bike_Stats& stats = bike.addComponent<Garage_Bike_Stats>();
    stats.bikeName = b.name;
    stats.statsLine = statsLine(d);
    // A reference into the component, not a copy: the prices and saved keys written below go
    // straight into it.
    auto& prices = stats.Prices_Upgrades;
    prices.unlockPrice = b.price;
    prices.bikeLockPF = b.lockKey;
    prices.engineUGPF = b.engineKey;
    prices.brakesUGPF = b.brakesKey;
    prices.tyresUGPF = b.tyresKey;
    // The ladder's three steps in order: level 0 to 1, 1 to 2, then 2 to 3.
    prices.baseUpgradePrice = b.upgradePrices[0];
    prices.firstUpgradePrice = b.upgradePrices[1];
    prices.secondUpgradePrice = b.upgradePrices[2];
    stats.engineView = &viewPoint(e, "EngineView", root, {1.35f, -0.3f, 0.6f}, {0, -0.5f, 0.3f});
    stats.tyreView = &viewPoint(e, "TyreView", root, {1.15f, -0.42f, -1.1f}, {0, -0.62f, -0.4f});
    stats.handlingView = &viewPoint(e, "BrakesView", root, {1.05f, -0.38f, 1.8f}, {0.05f, -0.62f, 1.1f});
    // At 18 degrees a second a full turn takes 20 seconds.
    bike.addComponent<Turntable>().degreesPerSecond = 18.0f;
    return bike;
}

// The game's rider on his feet beside the stand, in the first rider's suit, playing the idles.
void riderModel(Engine& e, const GarageCatalogue& c, const RiderKit& kit, GarageSetObjects& out) {
    // One material per rider, in catalogue order, so putting skins[i] on the suit's renderer
    // dresses the model as rider i.
    for (const GarageRider& r : c.riders) out.skins.push_back(BikeLook::material(r.suit, kSuitSpecular));
    GameObject& rider = e.createObject("GarageRider");
    rider.transform().setPositionAndRotation(kRiderSpot + Vec3(0, 0.04f, 0), euler(0, 165.0f, 0));  // towards the rider camera
    RiderBuilder::Look look;
    // front() needs at least one rider, which the catalogue's parser makes sure of.
    look.suit = c.riders.front().suit;
    look.helmet = kHelmet;
    const RiderParts parts = RiderBuilder::standing(e, rider.transform(), kit, look);
    out.rider = &rider;
    out.animator = parts.animator;
    // The suit follows the material of this one renderer, as on the race's bikes.
    if (Transform* suit = rider.transform().findDeep("polySurface14")) out.suit = suit->gameObject().getComponent<MeshRenderer>();
}

} // namespace

GarageSetObjects GarageSet::build(Engine& e, const GarageCatalogue& catalogue, const RiderKit& kit) {
    GarageSetObjects out;
    room(e);
    lights(e);
    for (const GarageBike& b : catalogue.bikes) out.bikes.push_back(&displayBike(e, b));
    riderModel(e, catalogue, kit, out);

    GameObject& view = e.createObject("CharacterSelectionCamPos");
    // The whole rider between the name at the top and the buttons at the bottom.
    const Vec3 riderCam = kRiderSpot + Vec3(1.2f, 1.5f, -3.4f);
    view.transform().setPositionAndRotation(riderCam, lookRotation(kRiderSpot + Vec3(0, 1.15f, 0) - riderCam));
    out.riderView = &view.transform();

    GameObject& cam = e.createObject("MenuCamera");
    cam.setTag("MainCamera");
    // The camera aims 0.58 m to the rider's side of the stand's axis, which makes room for the
    // rider next to the bike.
    cam.transform().setPositionAndRotation(kOverviewCamera, lookRotation(kOverviewLook - kOverviewCamera));
    Camera& camera = cam.addComponent<Camera>();
    camera.fieldOfView = 50.0f;
    camera.minHorizontalFieldOfView = 58.0f;  // upright the bike and rider still fit across
    camera.drawSky = false;
    // With the sky not drawn, this colour fills the picture wherever the room leaves a gap.
    camera.clearColor = {0.06f, 0.07f, 0.09f, 1.0f};
    camera.post.focusDistance = 1.5f;
    camera.post.focusRange = 0.7f;
    out.camera = &camera;
    return out;
}

} // namespace skid
