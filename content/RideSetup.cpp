/*
 * Loads a ride's data and builds its pieces, from the track and the dressed bikes to camera,
 * dashboard and tracker. The loaders report a failure to the SceneBuild and return an empty
 * optional, which the caller must test. A bike goes through bike(), which builds it and calls
 * dress(); a computer rider's finished root goes to dress() directly. The Dress decides what is
 * fitted, and a null pointer in it leaves a part out or falls back to defaults. Track and camera
 * share one layer: walls, scenery and end barriers are put on it, and the chase camera's line of
 * sight tests it.
 */
#include "content/RideSetup.h"

#include <algorithm>

#include "ai/AI_Path.h"
#include "content/BonusHudLayout.h"
#include "content/DataIndex.h"
#include "content/EffectsData.h"
#include "content/GameContext.h"
#include "content/RiderBuilder.h"
#include "content/RiderKit.h"
#include "content/PropLook.h"
#include "content/RoadTexture.h"
#include "content/SurfaceTable.h"
#include "content/TrackLoader.h"
#include "content/TrackVisuals.h"
#include "content/TrackWorldBuilder.h"
#include "frontend/PlayerSettings.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListenerAnchor.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiSystem.h"
#include "progress/Player_Bonuses.h"
#include "race/RideTracker.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"
#include "vehicle/BikeEffectsKit.h"
#include "vehicle/NearCameraHider.h"
#include "vehicle/Skidmarks.h"
#include "vehicle/SpeedFeel.h"
#include "vehicle/SpeedStreaks.h"
#include "vehicle/WindNoise.h"
#include "vehicle/TouchButtonFade.h"
#include "vehicle/TouchControls.h"
#include "vehicle/Player_Skill.h"
#include "vehicle/PoliceKit.h"

namespace skid {

namespace {

// Turns a LoadResult into an optional: an error goes to the build as a refusal and comes back
// empty. The result is taken by value so that its contents can be moved out.
template <class T>
std::optional<T> accepted(SceneBuild& build, LoadResult<T> loaded) {
    if (!loaded.ok()) {
        build.refuse(loaded.error());
        return std::nullopt;
    }
    return std::move(loaded.value());
}

// Null when the bike has no part of that name; dress() tests for it.
Transform* partOf(GameObject& root, const char* name) { return root.transform().findDeep(name); }

// Sounds, lights and particles of a bike: the vehicle area's kit fits them.
void equip(GameObject& root, const RideSetup::Dress& d) {
    // The whole kit hangs on the sound bank: without one the bike gets no lights or particles
    // either.
    if (!d.sounds) return;
    BikeParts parts;
    parts.root = &root;
    parts.control = root.getComponent<BikeControl>();
    if (!parts.control) return;
    BikeEffectsKit::Options options;
    // The player's own bike is heard without a position; the others sound from where they are.
    options.spatialSound = !d.ownBike;
    options.particleSeed = d.seed;
    if (d.surfaces) options.surfaces = d.surfaces->groundTable(*d.sounds);
    if (d.effects) options.look = d.effects->bike;
    BikeEffectsKit::equip(parts, *d.sounds, options);
}

// d.police must be set, since it is dereferenced here; dress() checks it before calling. Sounds
// may be missing, and the synth is then null.
void fitPolice(GameObject& root, const RideSetup::Dress& d) {
    PoliceKit::Options options;
    options.synth = d.sounds ? &d.sounds->synth() : nullptr;
    options.spatialSound = !d.ownBike;
    options.seed = d.seed;
    PoliceKit::fit(root, *d.police, options);
}

// The garage's upgrades of this bike, applied when it first runs.
void fitUpgrades(GameObject& root, const BikeDescription::Upgrades& u) {
    Player_Skill& skill = root.addComponent<Player_Skill>();
    skill.ENPF_Name = u.ENPF_Name;
    skill.BRPF_Name = u.BRPF_Name;
    skill.TYPF_Name = u.TYPF_Name;
    skill.engineCurve = u.engineCurve;
    skill.speedCurve = u.speedCurve;
    skill.brakesCurve = u.brakesCurve;
    skill.tyresCurve = u.tyresCurve;
}

// The rider on the bike in his colours (a police bike's livery dresses him too), with his own
// crash sound.
void seatRider(Engine& e, GameObject& root, const RideSetup::Dress& d, const BikeColours& colours) {
    // Needs the rider kit, the bike's description and that description's own rider entry; if one
    // is missing the bike stays empty.
    if (!d.rider || !d.bike || !d.bike->rider) return;
    AudioSource* crash = nullptr;
    if (d.sounds) {
        // Made before the rider, because the builder takes the pointer; it stays null without
        // sounds.
        crash = &root.addComponent<AudioSource>(d.sounds->clip("crash"));
        crash->setSpatial(!d.ownBike);
    }
    RiderBuilder::build(e, root, *d.rider, *d.bike->rider, RiderBuilder::Look{d.skin, colours.suit, colours.helmet},
                        crash);
}

// A camera point off the bike's right, looking back across it: the cinematic view.
void addSideView(Engine& e, GameObject& root) {
    GameObject& view = e.createObject("CameraViewSide", &root.transform());
    const Vec3 at(2.6f, 0.1f, 2.4f);
    view.transform().setLocalPosition(at);
    // From (2.6, 0.1, 2.4) to the target (0, -0.35, 0.3) the view runs along (-2.6, -0.45, -2.1):
    // left across the bike, slightly down and backwards.
    view.transform().setLocalRotation(lookRotation(Vec3(0.0f, -0.35f, 0.3f) - at));
    if (auto* c = root.getComponent<BikeControl>()) c->bikeSetting.cameraSwitchView.push_back(&view.transform());
}

// A crash barrier across each end of an open road, its far face on the last node where the
// world's boundary stands: a bike that does not stop in time sees what it hits.
void addEndBarriers(Engine& e, const TrackData& track, const BuiltTrack& built) {
    // A closed track has no ends, and a single node gives no direction for a barrier to face.
    if (track.closed || built.nodes.size() < 2) return;
    auto paint = BikeLook::material({0.85f, 0.15f, 0.12f, 1.0f}, 0.3f);
    // Half the road plus one verge, doubled, plus 4 to spare: a road 8 wide with a verge of 3
    // gives 2 * 7 + 4 = 18. A track without points counts 6 a side, which gives 16, also the least
    // width used below.
    const float width = 2.0f * (track.points.empty() ? 6.0f : 0.5f * track.points.front().width + track.verge.width) + 4.0f;
    const Vec3 size(std::max(width, 16.0f), 1.6f, 1.0f);
    // Both barriers share this mesh and the paint.
    auto mesh = std::make_shared<Mesh>(MeshBuilder::box(size));
    const auto barrier = [&](const GameObject& end, const GameObject& before) {
        Vec3 out = end.transform().position() - before.transform().position();
        // Flattened so that the barrier stands upright where the road climbs or falls.
        out.y = 0.0f;
        // Two nodes on the same spot leave no direction, and normalizing a zero vector would give
        // NaN. Written as a negated test, it turns away a NaN length too.
        if (!(glm::length(out) > 1e-3f)) return;
        out = glm::normalize(out);
        GameObject& b = e.createObject("EndBarrier", &built.root->transform());
        b.setLayer(RideSetup::kSightBlockLayer);
        // The box is centred on its position, so it moves back by half its depth, 0.5, to bring
        // the far face onto the node, and up by half its height, 0.8, to stand at the node's
        // level.
        b.transform().setPositionAndRotation(end.transform().position() - out * (0.5f * size.z) + Vec3(0.0f, 0.5f * size.y, 0.0f),
                                             lookRotation(out));
        b.addComponent<BoxCollider>(size);
        b.addComponent<MeshRenderer>(mesh, paint);
    };
    // The second argument is the inner neighbour, so the direction points out of the road at
    // either end.
    barrier(*built.nodes.back(), *built.nodes[built.nodes.size() - 2]);
    barrier(*built.nodes.front(), *built.nodes[1]);
}

} // namespace

void RideSetup::skidmarks(Engine& e, const EffectsData* effects) {
    const SkidmarkLook look = effects ? effects->skidmarks : SkidmarkLook{};
    GameObject& o = e.createObject("Skidmarks");
    // The rules lay a mark as dark as half the slip; the material's alpha scales that cover.
    auto paint = std::make_shared<Material>();
    paint->color = Vec4(look.color, look.darkness);
    paint->vertexAlphaBlend = true;
    paint->lit = false;
    MeshRenderer& mesh = o.addComponent<MeshRenderer>(std::make_shared<Mesh>(), std::move(paint));
    mesh.castShadows = false;
    o.addComponent<Skidmarks>();
}

void RideSetup::skyAndSun(Engine& e, const TrackWorld& world, const EffectsData* effects) {
    TrackWorldBuilder::sky(e, world);
    if (Renderer* r = e.system<Renderer>())
        r->scene().sunOutshinesLamps = effects ? effects->sunOutshinesLamps : EffectsData{}.sunOutshinesLamps;
}

std::optional<TrackData> RideSetup::loadTrack(SceneBuild& build, const std::string& path, const SurfaceTable* surfaces) {
    std::optional<TrackData> track = accepted(build, TrackLoader::loadFile(path));
    // The surface check runs only when there is both a track and a table; the table returns an
    // error, or nothing when the track passes. Without a table the track is taken as loaded.
    if (const auto refused = track && surfaces ? surfaces->check(*track) : std::nullopt) {
        build.refuse(*refused);
        return std::nullopt;
    }
    return track;
}

// Finds the numbered file, loads it, then checks the direction; each stage runs only if the one
// before gave a result.
std::optional<TrackData> RideSetup::loadChosenTrack(SceneBuild& build, const GameContext& context) {
    const std::optional<std::string> file =
        accepted(build, DataIndex::numberedFile(tracksFolder(context.assetsDir), context.track));
    std::optional<TrackData> track = file ? loadTrack(build, *file, context.surfaces) : std::nullopt;
    // Reversing is the track's own choice: a reversed ride on a track not marked reversible is
    // refused, not run forward instead.
    if (track && context.reversed && !track->reversible) {
        build.refuse(DataError{track->file, "reversible", "is false: " + track->name + " has no reversed race"});
        return std::nullopt;
    }
    return track;
}

std::optional<BikeDescription> RideSetup::loadBike(SceneBuild& build, const GameContext& context) {
    const std::optional<std::string> file =
        accepted(build, DataIndex::numberedFile(bikesFolder(context.assetsDir), context.bike));
    std::optional<BikeDescription> bike = file ? accepted(build, loadBikeDescription(*file)) : std::nullopt;
    // file can be dereferenced here because a bike exists only if its file was found.
    if (const auto refused = bike && context.surfaces ? context.surfaces->check(bike->setting, *file) : std::nullopt) {
        build.refuse(*refused);
        return std::nullopt;
    }
    return bike;
}

std::optional<RiderRoster> RideSetup::loadRoster(SceneBuild& build, const GameContext& context) {
    return accepted(build, RiderRoster::loadFile(rosterFile(context.assetsDir)));
}

std::optional<RiderKit> RideSetup::loadRider(SceneBuild& build, const GameContext& context) {
    return accepted(build, RiderKit::load(context.assetsDir + "/data"));
}

BuiltTrack RideSetup::buildTrack(Engine& e, const TrackData& track, const TrackWorld& world, bool reversed,
                                 const SurfaceTable* surfaces) {
    TrackVisuals visuals(surfaces);
    TrackBuildOptions options;
    options.reversed = reversed;
    // Must come before the build, which takes the finished options.
    visuals.install(options);
    BuiltTrack built = TrackBuilder::build(e, track, options);
    auto asphalt = BikeLook::material({1, 1, 1, 1}, 0.3f);
    asphalt->texture = RoadTexture::asphalt();
    for (GameObject* piece : built.surfaces) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "WallLeft" passes, "OldWall" does not.
        const bool wall = piece->name().rfind("Wall", 0) == 0;
        if (wall) piece->setLayer(kSightBlockLayer);
        auto* mesh = piece->getComponent<MeshRenderer>();
        if (!mesh) continue;
        // Flat ground only receives shadows; as a caster it would fill the whole shadow map.
        mesh->castShadows = wall;
        // Null without a table or for an unknown tag; the piece then keeps the material it was
        // built with. The shared asphalt goes only to pieces named "Road..." whose surface asks
        // for that texture.
        const SurfaceType* surface = surfaces ? surfaces->find(piece->tag()) : nullptr;
        if (piece->name().rfind("Road", 0) == 0 && surface && surface->look.texture == "asphalt") mesh->material = asphalt;
    }
    PropLook props;
    for (GameObject* prop : built.props) {
        // Other props keep their shape and layer, so they do not take part in the camera's sight
        // test through this layer.
        if (prop->tag() != "Scenery") continue;
        prop->setLayer(kSightBlockLayer);
        props.reshape(e, *prop);
    }
    TrackWorldBuilder::build(e, track, world, built, reversed);
    addEndBarriers(e, track, built);
    return built;
}

// Builds and dresses a bike. When the factory gives no root the parts come back undressed, so
// callers test root before using anything else.
BikeParts RideSetup::bike(Engine& e, const BikeDescription& d, const Vec3& at, const Quat& facing,
                          const std::string& name, const Dress& how) {
    BikeParts parts = BikeFactory::build(e, d, at, facing, name);
    if (!parts.root) return parts;
    Dress withBike = how;
    withBike.bike = &d;
    dress(e, *parts.root, withBike);
    // Upgrades are fitted here and not in dress(), so a bike that only goes through dress() does
    // not get them from this code.
    if (how.ownBike && d.upgrades) fitUpgrades(*parts.root, *d.upgrades);
    return parts;
}

// Paints the bike and fits rider, side view, effects and police kit onto a finished root. The
// colours are settled first because the bike and its rider share them.
void RideSetup::dress(Engine& e, GameObject& root, const Dress& how) {
    BikeLookParts look;
    look.root = &root.transform();
    look.mainBody = partOf(root, "MainBody");
    look.bikeSteer = partOf(root, "bikeSteer");
    look.wheelFront = partOf(root, "wheelFront");
    look.wheelBack = partOf(root, "wheelBack");
    // A police livery replaces the whole colour set, suit and helmet included, whatever
    // how.colours says.
    const PoliceKitDescription::Livery* livery = how.police ? &how.police->livery : nullptr;
    const BikeColours colours = livery ? BikeColours{livery->body, livery->stripe, livery->suit, livery->helmet}
                                       : how.colours;
    // Painting needs all four parts; if one is missing it is skipped, while the rest of the
    // fitting goes on.
    if (look.mainBody && look.bikeSteer && look.wheelFront && look.wheelBack) BikeLook::dress(e, look, colours);
    seatRider(e, root, how, colours);
    addSideView(e, root);
    equip(root, how);
    if (how.police) fitPolice(root, how);
}

// An index off the path is pulled to the nearest end: on ten nodes 12 gives node 9 and -1 gives
// node 0. The path needs at least one node, or the upper bound itself falls to -1.
Vec3 RideSetup::nodePosition(const AI_Path& path, int index, float lift) {
    index = std::clamp(index, 0, static_cast<int>(path.nodes.size()) - 1);
    return path.nodes[static_cast<size_t>(index)]->transform().position() + Vec3(0.0f, lift, 0.0f);
}

// Height is dropped so that a bike on a slope starts level. The two indices must still be
// different nodes after clamping: on ten nodes, 9 and 10 both mean node 9 and leave no direction.
Quat RideSetup::facingAlong(const AI_Path& path, int index, int towards) {
    const Vec3 d = nodePosition(path, towards, 0.0f) - nodePosition(path, index, 0.0f);
    return lookRotation(Vec3(d.x, 0.0f, d.z));
}

BikeCamera& RideSetup::chaseCamera(Engine& e, GameObject& bikeRoot, const EffectsData* effects,
                                   const SoundBank* sounds) {
    GameObject& cam = e.createObject("MainCamera");
    cam.setTag("MainCamera");
    Transform& target = bikeRoot.transform();
    // Starts 5 behind and 2 above the bike, so that the chase does not begin from the world's
    // origin.
    cam.transform().setPositionAndRotation(target.position() - target.forward() * 5.0f + Vec3(0, 2.0f, 0),
                                           target.rotation());
    Camera& c = cam.addComponent<Camera>();
    c.fieldOfView = 60.0f;
    c.farClip = 900.0f;
    cam.addComponent<AudioListenerAnchor>();
    cam.addComponent<NearCameraHider>();
    BikeCamera& chase = cam.addComponent<BikeCamera>();
    chase.target = &target;
    chase.distance = 4.6f;
    chase.height = 1.1f;
    chase.Angle = 11.0f;
    // The same layer that buildTrack and addEndBarriers give to walls, scenery and barriers; the
    // two sides must change together.
    chase.lineOfSightMask = layerBit(kSightBlockLayer);
    // One look feeds both the speed effect and the wind, which keeps the two in step. The wind
    // itself is added only with a sound bank.
    const SpeedFeelLook feel = effects ? effects->speed : SpeedFeelLook{};
    cam.addComponent<SpeedFeel>().look = feel;
    cam.addComponent<SpeedStreaks>();
    if (sounds) {
        WindNoise& wind = cam.addComponent<WindNoise>();
        wind.look = feel;
        wind.clip = sounds->clip("wind");
    }
    return chase;
}

// Returns nothing without a UI system and leaves the camera's BikeUI untouched. The camera must
// exist first, as it receives the needle, boost bar and texts.
std::optional<DashboardWidgets> RideSetup::dashboard(Engine& e, BikeCamera& camera, GameObject& bikeRoot,
                                                     const std::string& title, const EffectsData* effects) {
    const UiSystem* ui = e.system<UiSystem>();
    if (!ui) return std::nullopt;
    DashboardWidgets w = DashboardLayout::build(e, ui->sprites());
    w.title->text = title;
    camera.BikeUI.tachometerNeedle = w.needle;
    camera.BikeUI.barShiftGUI = w.boost;
    camera.BikeUI.speedText = w.speed;
    camera.BikeUI.GearText = w.gear;
    // Without a BikeControl the buttons are still built and faded but drive nothing.
    if (auto* control = bikeRoot.getComponent<BikeControl>())
        TouchControls::wire({w.left, w.right, w.throttle, w.brake, w.handbrake, w.boostButton}, *control, &camera);
    TouchButtonFade& fade = w.canvas->addComponent<TouchButtonFade>();
    // The data's look goes in first and the player's setting after it; the other way round this
    // copy would overwrite Always.
    if (effects) fade.look = effects->touchButtons;
    // The player's switch can only add the buttons: a phone's data shows them either way.
    if (const PrefsStore* prefs = e.system<PrefsStore>(); prefs && PlayerSettings::read(*prefs).touchButtonsShown)
        fade.look.show = TouchButtonsShow::Always;
    for (UiButton* b : {w.left, w.right, w.throttle, w.brake, w.handbrake, w.boostButton}) fade.add(*b);
    fade.keyHints = &w.keyHints->addComponent<UiGroup>();
    return w;
}

// The component is added and given its achievement ids in any case; without a screen or a UI
// system it comes back with no widgets attached.
Player_Bonuses& RideSetup::bonuses(Engine& e, GameObject& bikeRoot, const myAchievements& ids,
                                   const DashboardWidgets* screen, const RiderKit* kit) {
    Player_Bonuses& b = bikeRoot.addComponent<Player_Bonuses>();
    b.achievements = ids;
    const UiSystem* ui = e.system<UiSystem>();
    if (!screen || !ui) return b;
    // Built under the dashboard's canvas, so the bonus display belongs to the same screen.
    const BonusHudWidgets w = BonusHudLayout::build(e, ui->sprites(), screen->canvas->transform());
    b.airTimeObjs = w.airTime.object;
    b.airTimeText = w.airTime.value;
    b.maxSpeedObj = w.topSpeed.object;
    b.maxSpeedText = w.topSpeed.value;
    b.cpTextObj = w.checkpoint.object;
    b.cpTimeText = w.checkpoint.value;
    // The air time pop needs the kit's skeleton and controller; without a kit the text is there
    // but has no animator.
    if (kit) {
        Animator& pop = w.airTime.object->addComponent<Animator>();
        pop.skeleton = kit->displaySkeleton;
        pop.controller = kit->display;
        b.airTIme_Animator = &pop;
    }
    return b;
}

// Returns a tracker that follows nobody yet: the caller adds each rider with addRider.
RideTracker& RideSetup::tracker(Engine& e, AI_Path* path, int startIndex, int endIndex) {
    GameObject& o = e.createObject("RideStatus");
    RideTracker& t = o.addComponent<RideTracker>();
    t.path = path;
    t.startIndex = startIndex;
    t.endIndex = endIndex;
    return t;
}

// Each row is body, stripe, suit and helmet. The index wraps after four, so rider 5 wears the
// colours of rider 1.
BikeColours RideSetup::colours(int rider) {
    static const BikeColours kSet[] = {
        {{0.86f, 0.10f, 0.08f, 1}, {0.96f, 0.96f, 0.96f, 1}, {0.10f, 0.22f, 0.70f, 1}, {0.97f, 0.82f, 0.12f, 1}},
        {{0.10f, 0.45f, 0.90f, 1}, {0.98f, 0.85f, 0.10f, 1}, {0.12f, 0.12f, 0.14f, 1}, {0.95f, 0.95f, 0.95f, 1}},
        {{0.10f, 0.65f, 0.25f, 1}, {0.10f, 0.10f, 0.10f, 1}, {0.85f, 0.85f, 0.85f, 1}, {0.10f, 0.60f, 0.20f, 1}},
        {{0.98f, 0.55f, 0.05f, 1}, {0.10f, 0.10f, 0.12f, 1}, {0.35f, 0.10f, 0.45f, 1}, {0.15f, 0.15f, 0.18f, 1}},
    };
    return kSet[static_cast<size_t>(rider) % 4];
}

// Skin 0 is kept for the player's own bike; the others get 1 to 4, so rider 3 has skin 4 and rider
// 4 is back at 1. The unsigned cast keeps the remainder from going negative.
int RideSetup::skin(int rider, bool ownBike) { return ownBike ? 0 : 1 + static_cast<int>(static_cast<unsigned>(rider) % 4u); }

} // namespace skid
