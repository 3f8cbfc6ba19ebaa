/*
 * Swaps the plain meshes of trees and rocks for better ones and adds child objects for crowns and
 * lamp heads. reshape() reads the kind from the object's name and the dimensions from its box
 * collider, then passes both to the builder for that kind. The three materials are made once and
 * shared by the props, so changing one alters them all.
 */
#include "content/PropLook.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace skid {

namespace {

std::shared_ptr<Material> plain(const Vec4& c, float specular) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->specular = specular;
    return m;
}

std::string kindOf(const GameObject& prop) {
    const std::string& n = prop.name();
    // Cuts at the last underscore: "tree_12" gives "tree". A name without one is kept whole.
    return n.substr(0, n.rfind('_'));
}

// A shape scaled and lifted so that its base stands on the prop's origin.
std::shared_ptr<Mesh> standing(const Mesh& unit, const Vec3& scale, float baseY) {
    auto mesh = std::make_shared<Mesh>();
    // The scale applies first, so baseY is in final units and is not scaled itself.
    mesh->append(unit, glm::scale(glm::translate(Mat4(1.0f), Vec3(0.0f, baseY, 0.0f)), scale));
    return mesh;
}

} // namespace

PropLook::PropLook()
    : bark_(plain({0.38f, 0.25f, 0.14f, 1.0f}, 0.05f)),
      leaves_(plain({0.17f, 0.42f, 0.16f, 1.0f}, 0.05f)),
      lampHead_(plain({1.0f, 0.95f, 0.8f, 1.0f}, 0.2f)) {
    lampHead_->emissive = {1.0f, 0.9f, 0.6f};
}

// Call it once per prop, since a second call would add another crown or lamp head. Other kinds,
// and props lacking a collider or renderer, stay as they are.
void PropLook::reshape(Engine& e, GameObject& prop) {
    const auto* box = prop.getComponent<BoxCollider>();
    if (!box || !prop.getComponent<MeshRenderer>()) return;
    const std::string kind = kindOf(prop);
    if (kind == "tree") tree(e, prop, box->size);
    else if (kind == "rock") rock(prop, box->size);
    else if (kind == "lamp") lamp(e, prop, box->size);
}

void PropLook::tree(Engine& e, GameObject& prop, const Vec3& size) {
    auto& trunk = *prop.getComponent<MeshRenderer>();
    // For a box 10 high the trunk runs from 0 to 5 and the crown from 2.7 to 9.7, so they overlap
    // without a gap.
    trunk.mesh = standing(MeshBuilder::cylinder(0.5f, 1.0f, 10), Vec3(0.45f * size.x, 0.5f * size.y, 0.45f * size.z),
                          0.25f * size.y);
    trunk.material = bark_;
    GameObject& crown = e.createObject("Crown", &prop.transform());
    const float width = 2.6f * std::max(size.x, size.z);
    crown.addComponent<MeshRenderer>(
        standing(MeshBuilder::sphere(0.5f, 14, 10), Vec3(width, 0.7f * size.y, width), 0.62f * size.y), leaves_);
}

void PropLook::rock(GameObject& prop, const Vec3& size) {
    prop.getComponent<MeshRenderer>()->mesh =
        standing(MeshBuilder::sphere(0.5f, 12, 8), Vec3(size.x * 1.15f, size.y * 1.3f, size.z * 1.15f), 0.35f * size.y);
}

void PropLook::lamp(Engine& e, GameObject& prop, const Vec3& size) {
    GameObject& head = e.createObject("LampHead", &prop.transform());
    head.addComponent<MeshRenderer>(standing(MeshBuilder::box({0.5f, 0.18f, 1.1f}), Vec3(1.0f), size.y), lampHead_)
        .castShadows = false;
}

} // namespace skid
