#include "vehicle/PoliceKit.h"

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/LampGlow.h"
#include "vehicle/PoliceLights.h"

namespace skid {

namespace {

// Where the kit sits, in the bike's frame (x right, y up, z forward), fitted round the
// shipped bike's tail, fairing and crouched rider.
constexpr float kBarY = 0.16f;
constexpr float kBarZ = -0.60f;
constexpr float kRearLampX = 0.13f;
constexpr float kFlasherX = 0.245f;
constexpr float kFlasherY = -0.14f;
constexpr float kFlasherZ = 0.90f;
// The lights stand above their lamps, more than half a metre from the brake lights: the
// low graphics preset merges lights closer than that, and a brake light would tint the blue.
constexpr float kLampLift = 0.2f;
constexpr float kGlowPerIntensity = 0.55f;
constexpr float kDarkGlass = 0.28f;     // a switched-off lamp's share of its colour

struct Colour {
    const char* name;
    Vec3 light;
    float side;  // red on the left, blue on the right
};

std::shared_ptr<Material> paint(const Vec4& colour, float specular) {
    auto m = std::make_shared<Material>();
    m->color = colour;
    m->specular = specular;
    return m;
}

// A box on `parent` at `bikeFrame` (turned by `eulerDeg`), both in the bike's frame.
GameObject& part(GameObject& root, Transform& parent, const std::string& name, const Vec3& size,
                 std::shared_ptr<Material> material, const Vec3& bikeFrame, const Vec3& eulerDeg = Vec3(0.0f)) {
    GameObject& o = root.engine().createObject(name, &parent);
    o.transform().setPositionAndRotation(root.transform().transformPoint(bikeFrame),
                                         root.transform().rotation() * euler(eulerDeg));
    o.addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::box(size)), std::move(material));
    return o;
}

void addBarAndBands(GameObject& root, Transform& body, const PoliceKitDescription& kit) {
    auto dark = paint({0.12f, 0.12f, 0.14f, 1.0f}, 0.4f);
    auto band = paint(kit.livery.stripe, 0.7f);
    part(root, body, "LightBarMast", {0.05f, 0.22f, 0.05f}, dark, {0.0f, kBarY - 0.13f, kBarZ + 0.02f});
    part(root, body, "LightBar", {0.44f, 0.05f, 0.09f}, dark, {0.0f, kBarY - 0.045f, kBarZ});
    for (const float side : {-1.0f, 1.0f}) {
        part(root, body, "PoliceBandFairing", {0.02f, 0.13f, 0.34f}, band, {side * 0.235f, -0.25f, 0.92f}, {-28, 0, 0});
        part(root, body, "PoliceBandTail", {0.02f, 0.07f, 0.46f}, band, {side * 0.145f, -0.11f, -0.38f}, {14, 0, 0});
    }
}

// One colour's lamps (rear and front) and its light.
Light& addColour(GameObject& root, Transform& body, const PoliceKitDescription& kit, const Colour& c) {
    const Vec4 lit(glm::min(c.light * 1.2f + Vec3(0.15f), Vec3(1.0f)), 1.0f);
    auto glass = paint(Vec4(c.light * kDarkGlass, 1.0f), 0.9f);
    const std::string name = c.name;
    part(root, body, "Lamp" + name, {0.17f, 0.08f, 0.09f}, glass, {c.side * kRearLampX, kBarY, kBarZ});
    part(root, body, "Flasher" + name, {0.03f, 0.06f, 0.09f}, glass, {c.side * kFlasherX, kFlasherY, kFlasherZ},
         {-28, 0, 0});

    GameObject& o = root.engine().createObject("PoliceLight" + name, &body);
    o.transform().setPosition(root.transform().transformPoint({c.side * kRearLampX, kBarY + kLampLift, kBarZ}));
    Light& light = o.addComponent<Light>();
    light.type = LightType::Point;
    light.color = c.light;
    light.intensity = kit.lightIntensity;
    light.range = kit.lightRange;
    light.setEnabled(false);  // dark until the flash first reaches it

    LampGlow& glow = o.addComponent<LampGlow>();
    glow.light = &light;
    glow.lamp = glass;
    glow.litColor = lit;
    glow.darkColor = glass->color;
    glow.glow = c.light * kGlowPerIntensity;

    return light;
}

void addSiren(GameObject& root, PoliceLights& lights, const PoliceKitDescription& kit,
              const PoliceKit::Options& options) {
    if (!options.synth) return;
    AudioSource& siren = root.addComponent<AudioSource>();
    siren.setLoop(true);
    siren.setVolume(kit.sirenVolume);
    siren.setSpatial(options.spatialSound);
    lights.policeAudioSource = &siren;
    for (size_t i = 0; i < kit.sirens.size(); ++i)
        lights.policeAudioClips.push_back(options.synth->sirenLoop("police_siren_" + std::to_string(i), kit.sirens[i]));
}

} // namespace

PoliceLights* PoliceKit::fit(GameObject& bikeRoot, const PoliceKitDescription& kit, const Options& options) {
    Transform* body = bikeRoot.transform().findDeep("MainBody");
    if (!body) return nullptr;
    addBarAndBands(bikeRoot, *body, kit);
    PoliceLights& lights = bikeRoot.addComponent<PoliceLights>();
    lights.time = kit.flashRate;
    lights.seed = options.seed;
    lights.RedLights.push_back(&addColour(bikeRoot, *body, kit, {"Red", kit.red, -1.0f}));
    lights.BlueLights.push_back(&addColour(bikeRoot, *body, kit, {"Blue", kit.blue, 1.0f}));
    addSiren(bikeRoot, lights, kit, options);
    return &lights;
}

} // namespace skid
