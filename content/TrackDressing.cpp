#include "content/TrackDressing.h"

#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "content/GroundTextures.h"
#include "content/RoadProximity.h"
#include "content/ShapeBatch.h"
#include "content/StartGrid.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace skid {

namespace {

constexpr float kPaintLift = 0.02f;  // m above the road, clear of it in the depth buffer
constexpr float kLine = 0.14f;       // m, the width of a painted line
constexpr float kPostOut = 1.2f;     // m beyond the road's edge where gantry posts stand
constexpr float kGantryHeight = 6.6f;
constexpr float kGantryAhead = 16.0f;  // m past the front row: in view from the grid
const Vec4 kPaint{0.95f, 0.95f, 0.92f, 1.0f};
const Vec4 kSteel{0.30f, 0.31f, 0.34f, 1.0f};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The road's own frame at `s`, facing the riding direction: x across the banked surface
// (to the rider's right), y out of it.
Mat4 roadFrame(const CentreSample& s, float direction) {
    const Quat facing = lookRotation(s.forward * direction, CentreLine::roadUp(s));
    return glm::translate(Mat4(1.0f), s.position) * glm::mat4_cast(facing);
}

// Upright at `s`, facing the riding direction (gantries stand plumb on a banked road).
Mat4 uprightFrame(const CentreSample& s, float direction) {
    Vec3 f = s.forward * direction;
    f.y = 0.0f;
    return glm::translate(Mat4(1.0f), s.position) * glm::mat4_cast(lookRotation(f));
}


void addMesh(Engine& e, GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
             std::shared_ptr<Material> material, bool shadows) {
    GameObject& o = e.createObject(name, &parent.transform());
    o.addComponent<MeshRenderer>(std::move(mesh), std::move(material)).castShadows = shadows;
}

std::shared_ptr<Material> textured(const Vec4& colour, std::shared_ptr<Texture> texture, float specular, float uvScale) {
    auto m = std::make_shared<Material>();
    m->color = colour;
    m->texture = std::move(texture);
    m->specular = specular;
    m->uvScale = uvScale;
    return m;
}

} // namespace

void TrackDressing::surfaces(const TrackWorld& world, const BuiltTrack& built, bool reversed) {
    std::map<std::string, Vec3> tints;
    for (const WorldSurfaceTint& t : world.surfaces) tints[t.surface] = t.color;
    std::map<std::string, std::shared_ptr<Material>> made;
    // A ramp's v runs with the track and the chevron points along +v; a reversed race reads
    // the texture backwards. The chevron is symmetric across, so the flipped u shows nothing.
    const auto chevrons = textured(Vec4(1.0f), GroundTextures::chevrons(), 0.25f, reversed ? -1.0f : 1.0f);
    for (GameObject* piece : built.surfaces) {
        auto* mesh = piece->getComponent<MeshRenderer>();
        if (!mesh || !mesh->material) continue;
        const std::string& name = piece->name();
        if (startsWith(name, "Ramp")) {
            mesh->material = chevrons;
            continue;
        }
        const bool verge = startsWith(name, "Verge");
        if (!verge && !startsWith(name, "Road")) continue;
        const std::string& surface = piece->tag();
        auto texture = GroundTextures::surface(surface);
        if (!texture) continue;  // asphalt keeps its own look
        const std::string key = surface + (verge ? "/verge" : "/road");
        auto& m = made[key];
        if (!m) {
            const auto tint = tints.find(surface);
            const Vec4 colour = tint == tints.end() ? mesh->material->color : Vec4(tint->second, 1.0f);
            // A verge is 10 m or more across one u: its grain repeats a few times over it.
            m = textured(colour, std::move(texture), 0.05f, verge ? 3.0f : 1.0f);
        }
        mesh->material = m;
    }
}

void TrackDressing::startGrid(Engine& e, GameObject& parent, const CentreLine& line, const CentreSample& at,
                              float direction) {
    ShapeBatch paint;
    // Each slot a bar in front of the bike and two lines along its sides.
    for (int slot = 0; slot < StartGrid::kSlots; ++slot) {
        const Vec2 place = StartGrid::slot(slot);
        const Mat4 frame = roadFrame(line.at(at.distance - direction * place.y), direction);
        paint.box(frame, {place.x, kPaintLift, 1.2f}, {1.5f, 0.01f, kLine}, kPaint);
        for (float side : {-0.7f, 0.7f}) paint.box(frame, {place.x + side, kPaintLift, 0.3f}, {kLine, 0.01f, 1.8f}, kPaint);
    }
    const CentreSample lineAt = line.at(at.distance + direction * 2.0f);
    paint.box(roadFrame(lineAt, direction), {0, kPaintLift, 0}, {lineAt.width, 0.01f, 0.45f}, kPaint);
    addMesh(e, parent, "StartGrid", paint.take(), ShapeBatch::material(false), false);
}

void TrackDressing::gantry(Engine& e, GameObject& parent, const CentreSample& at, float direction, bool finish) {
    const Mat4 frame = uprightFrame(at, direction);
    const float half = 0.5f * at.width + kPostOut;
    ShapeBatch steel, lights;
    for (float side : {-half, half}) steel.box(frame, {side, 0.5f * kGantryHeight - 1.0f, 0}, {0.45f, kGantryHeight + 2.0f, 0.45f}, kSteel);
    steel.box(frame, {0, kGantryHeight, 0}, {2.0f * half + 0.45f, 0.8f, 0.6f}, kSteel);
    if (!finish) {
        // Five start lights facing the grid.
        for (int k = -2; k <= 2; ++k)
            lights.box(frame, {static_cast<float>(k) * 0.9f, kGantryHeight, -0.33f}, {0.5f, 0.5f, 0.06f}, {1.0f, 0.12f, 0.08f, 1.0f});
        steel.box(frame, {0, kGantryHeight - 0.95f, 0}, {0.6f * at.width, 1.1f, 0.12f}, {0.10f, 0.20f, 0.55f, 1.0f});
        steel.box(frame, {0, kGantryHeight - 0.95f, 0}, {0.6f * at.width + 0.02f, 0.18f, 0.14f}, kPaint);
        addMesh(e, parent, "StartLights", lights.take(), ShapeBatch::material(true), false);
    }
    addMesh(e, parent, finish ? "FinishGantry" : "StartGantry", steel.take(), ShapeBatch::material(false), true);
    if (!finish) return;
    // The chequered banner under the beam and the chequered line across the road.
    auto banner = std::make_shared<Mesh>();
    const float width = 2.0f * half - 0.6f;
    banner->append(MeshBuilder::box({width, 1.4f, 0.12f}), glm::translate(frame, Vec3(0, kGantryHeight - 1.1f, 0)));
    const auto cloth = textured(Vec4(1.0f), GroundTextures::chequers(static_cast<int>(width / 0.7f), 2), 0.1f, 1.0f);
    addMesh(e, parent, "FinishBanner", std::move(banner), cloth, true);
    auto stripe = std::make_shared<Mesh>();
    stripe->append(MeshBuilder::plane(at.width, 1.5f), glm::translate(roadFrame(at, direction), Vec3(0, kPaintLift, 0)));
    const auto squares = textured(Vec4(1.0f), GroundTextures::chequers(static_cast<int>(at.width / 0.75f), 2), 0.1f, 1.0f);
    addMesh(e, parent, "FinishLine", std::move(stripe), squares, false);
}

void TrackDressing::dress(Engine& e, const TrackWorld& world, const RoadProximity& roads,
                          const BuiltTrack& built, bool reversed) {
    surfaces(world, built, reversed);
    if (!built.root) return;
    GameObject& group = e.createObject("Dressing", &built.root->transform());
    const float direction = reversed ? -1.0f : 1.0f;
    if (built.start) {
        const RoadPoint start = roads.nearest(built.start->transform().position(), 50.0f);
        if (start.found) {
            startGrid(e, group, roads.line(), start.at, direction);
            gantry(e, group, roads.line().at(start.at.distance + kGantryAhead * direction), direction, false);
        }
    }
    if (built.finish) {
        const RoadPoint finish = roads.nearest(built.finish->transform().position(), 50.0f);
        if (finish.found) gantry(e, group, finish.at, direction, true);
    }
}

} // namespace skid
