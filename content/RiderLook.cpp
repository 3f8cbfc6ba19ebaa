#include "content/RiderLook.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "content/RiderKit.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace skid {

namespace {

constexpr float kMatte = 0.3f;   // suit, boots and gloves
constexpr float kGlossy = 0.9f;  // helmet and visor

Mesh primitive(const RiderLookPart& p) {
    switch (p.shape) {
    case RiderLookPart::Shape::Sphere: return MeshBuilder::sphere(p.size.x, 12, 8);
    case RiderLookPart::Shape::Cylinder: return MeshBuilder::cylinder(p.size.x, p.size.y, 10);
    case RiderLookPart::Shape::Box: break;
    }
    return MeshBuilder::box(p.size);
}

std::shared_ptr<Material> material(float specular) {
    auto m = std::make_shared<Material>();
    m->specular = specular;
    return m;
}

} // namespace

void RiderLook::dress(Engine& e, const std::vector<Transform*>& bones, const RiderKit& kit, const RiderSkin& skin) {
    // One mesh per bone, named part and finish.
    using Key = std::tuple<int, std::string, bool>;
    std::map<Key, Mesh> meshes;
    for (const RiderLookPart& p : kit.looks) {
        Mesh m = primitive(p);
        const auto colour = skin.colours.find(p.colour);
        m.setColors(std::vector<Vec4>(m.vertexCount(), colour == skin.colours.end() ? Vec4(1.0f) : colour->second));
        const Mat4 place = glm::translate(Mat4(1.0f), p.at) * glm::mat4_cast(euler(p.rotation));
        meshes[Key{p.bone, p.part, p.glossy}].append(m, place);
    }
    const auto matte = material(kMatte);
    const auto glossy = material(kGlossy);
    for (auto& [key, mesh] : meshes) {
        const auto& [bone, part, shiny] = key;
        Transform* at = bones[static_cast<size_t>(bone)];
        if (!at) continue;
        // A bone carries one renderer of its own; a named part or a second finish gets an object.
        GameObject* holder = &at->gameObject();
        if (!part.empty() || holder->getComponent<MeshRenderer>())
            holder = &e.createObject(part.empty() ? holder->name() + (shiny ? "_Gloss" : "_Matte") : part, at);
        holder->addComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), shiny ? glossy : matte);
    }
}

} // namespace skid
