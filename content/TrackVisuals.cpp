/*
 * Makes a built track visible by giving its pieces and props mesh renderers. install() stores two
 * callbacks in the build options; when called they pass track pieces to addMesh() and props to
 * addProp(). Both get their material from material(), whose cache makes objects with the same key
 * share one.
 */
#include "content/TrackVisuals.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/SurfaceTable.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace skid {

namespace {

// Base colours of walls and prop kinds; anything unnamed is a neutral grey.
Vec4 baseColor(const std::string& key) {
    static const std::map<std::string, Vec4> kColors{
        {"wall", {0.75f, 0.72f, 0.68f, 1}},
        {"tree", {0.16f, 0.38f, 0.14f, 1}},   {"rock", {0.45f, 0.40f, 0.36f, 1}},
        {"cactus", {0.25f, 0.50f, 0.25f, 1}}, {"container", {0.70f, 0.25f, 0.18f, 1}},
        {"lamp", {0.20f, 0.20f, 0.22f, 1}},   {"barrel", {0.85f, 0.45f, 0.10f, 1}},
        {"cone", {0.95f, 0.40f, 0.05f, 1}},   {"crate", {0.60f, 0.45f, 0.25f, 1}},
        {"log", {0.40f, 0.28f, 0.16f, 1}},
    };
    const auto it = kColors.find(key);
    return it == kColors.end() ? Vec4(0.6f, 0.6f, 0.6f, 1.0f) : it->second;
}

bool isRound(const std::string& kind) {
    return kind == "tree" || kind == "lamp" || kind == "cactus" || kind == "barrel" || kind == "cone";
}

} // namespace

std::shared_ptr<Material> TrackVisuals::material(const std::string& key) {
    // operator[] adds a null entry for a new key, filled at once below. Surfaces and prop kinds
    // share these keys, and the surface table is asked first, so its look wins over baseColor().
    auto& m = materials_[key];
    if (!m) {
        m = std::make_shared<Material>();
        const SurfaceType* surface = surfaces_ ? surfaces_->find(key) : nullptr;
        m->color = surface ? surface->look.color : baseColor(key);
        m->specular = surface ? surface->look.shine : 0.1f;
    }
    return m;
}

void TrackVisuals::install(TrackBuildOptions& options) {
    options.onMesh = [this](GameObject& piece, const TrackMesh& mesh) { addMesh(piece, mesh); };
    options.onProp = [this](GameObject& object, const TrackProp& prop, bool obstacle) {
        addProp(object, prop, obstacle);
    };
}

void TrackVisuals::addMesh(GameObject& piece, const TrackMesh& source) {
    auto mesh = std::make_shared<Mesh>();
    mesh->setPositions(source.positions);
    mesh->setNormals(source.normals);
    mesh->setUvs(source.uvs);
    mesh->setTriangles(source.indices);
    mesh->releaseAfterUpload = true;  // colliders keep the track's own copy; this one is only drawn
    piece.addComponent<MeshRenderer>(std::move(mesh), material(source.surface));
}

// A round prop becomes a cylinder as wide as the larger of its x and z sizes: 0.6 by 1.0 m gives a
// radius of 0.5 m.
void TrackVisuals::addProp(GameObject& object, const TrackProp& prop, bool /*isObstacle*/) {
    // Primitives are centred on their origin; the prop's origin stands on the ground.
    const Mesh shape = isRound(prop.kind) ? MeshBuilder::cylinder(0.5f * std::max(prop.size.x, prop.size.z), prop.size.y)
                                          : MeshBuilder::box(prop.size);
    auto mesh = std::make_shared<Mesh>();
    // Lifts the shape by half its height: a 3 m prop spans -1.5 to 1.5 before and 0 to 3 after.
    mesh->append(shape, glm::translate(Mat4(1.0f), Vec3(0.0f, 0.5f * prop.size.y, 0.0f)));
    auto& renderer = object.addComponent<MeshRenderer>(std::move(mesh), material(prop.kind));
    renderer.castShadows = prop.size.y > 1.0f;
}

} // namespace skid
