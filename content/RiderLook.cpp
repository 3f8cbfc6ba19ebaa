/*
 * Turns the kit's primitives into renderers on a rider's bones, in two passes. The first shapes,
 * colours and places each primitive and appends it to the mesh for its bone, part name and finish.
 * The second walks those meshes in key order and gives each a renderer, on the bone itself or on a
 * new child object. The three materials are made afresh per call, so riders share none of them.
 * One suit mesh on the chest takes the skin renderer's name and is handed the list of the other
 * suit pieces.
 */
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
#include "vehicle/RiderSuit.h"

namespace skid {

namespace {

constexpr float kMatte = 0.3f;   // suit, boots and gloves
constexpr float kGlossy = 0.9f;  // helmet and visor
constexpr const char* kSuitSlot = RiderSkin::kSuit;
constexpr const char* kHelmetSlot = RiderSkin::kHelmet;
constexpr const char* kSkinRenderer = "polySurface14";  // the race paints the skin here
constexpr const char* kSkinBone = "Chest";

enum class Finish { Suit, Matte, Glossy };

Mesh primitive(const RiderLookPart& p) {
    switch (p.shape) {
    case RiderLookPart::Shape::Sphere: return MeshBuilder::sphere(p.size.x, 12, 8);
    case RiderLookPart::Shape::Cylinder: return MeshBuilder::cylinder(p.size.x, p.size.y, 10);
    case RiderLookPart::Shape::Box: break;
    }
    return MeshBuilder::box(p.size);
}

std::shared_ptr<Material> material(const Vec4& colour, float specular) {
    auto m = std::make_shared<Material>();
    m->color = colour;
    m->specular = specular;
    return m;
}

// The matte and glossy materials are white, so their meshes get their colour from here alone. A
// null skin, or a slot the skin lacks, gives white.
Vec4 vertexColour(const RiderLookPart& p, const RiderLook::Colours& c) {
    if (p.colour == kSuitSlot) return Vec4(1.0f);  // the suit material carries it
    if (p.colour == kHelmetSlot) return c.helmet;
    if (c.skin)
        if (auto it = c.skin->colours.find(p.colour); it != c.skin->colours.end()) return it->second;
    return Vec4(1.0f);
}

} // namespace

void RiderLook::dress(Engine& e, const std::vector<Transform*>& bones, const RiderKit& kit, const Colours& colours) {
    // One mesh per bone, named part and finish.
    using Key = std::tuple<int, std::string, Finish>;
    // The key order matters below: within a bone the empty part name comes first, and within a
    // part Suit, Matte, Glossy.
    std::map<Key, Mesh> meshes;
    for (const RiderLookPart& p : kit.looks) {
        Mesh m = primitive(p);
        m.setColors(std::vector<Vec4>(m.vertexCount(), vertexColour(p, colours)));
        // Turns the primitive about its own origin first, then moves it to its place.
        const Mat4 place = glm::translate(Mat4(1.0f), p.at) * glm::mat4_cast(euler(p.rotation));
        const Finish f = p.colour == kSuitSlot ? Finish::Suit : p.glossy ? Finish::Glossy : Finish::Matte;
        meshes[Key{p.bone, p.part, f}].append(m, place);
    }
    const auto suit = material(colours.suit, kMatte);
    const auto matte = material(Vec4(1.0f), kMatte);
    const auto glossy = material(Vec4(1.0f), kGlossy);
    MeshRenderer* skin = nullptr;
    std::vector<MeshRenderer*> suitPieces;
    for (auto& [key, mesh] : meshes) {
        const auto& [bone, part, finish] = key;
        Transform* at = bones[static_cast<size_t>(bone)];
        // A null bone drops its meshes, but the vector must still have an entry for every bone
        // index the looks use.
        if (!at) continue;
        // A bone carries one renderer of its own; the suit, a named part or a second finish
        // get an object each.
        GameObject* holder = &at->gameObject();
        const bool skinPiece = finish == Finish::Suit && !skin && holder->name() == kSkinBone;
        // With unnamed matte and glossy meshes on a bone that has no renderer yet, matte comes
        // first and takes the bone, and glossy gets a child ending in _Gloss.
        if (finish == Finish::Suit || !part.empty() || holder->getComponent<MeshRenderer>()) {
            const std::string name = skinPiece ? std::string(kSkinRenderer)
                                     : !part.empty() ? part
                                     : holder->name() + (finish == Finish::Suit ? "_Suit" : finish == Finish::Glossy ? "_Gloss" : "_Trim");
            holder = &e.createObject(name, at);
        }
        const auto& mat = finish == Finish::Suit ? suit : finish == Finish::Glossy ? glossy : matte;
        MeshRenderer& r = holder->addComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), mat);
        if (skinPiece) skin = &r;
        else if (finish == Finish::Suit) suitPieces.push_back(&r);
    }
    // Without a suit mesh on the chest no RiderSuit is added and the collected pieces are dropped.
    if (skin) skin->gameObject().addComponent<RiderSuit>().pieces = std::move(suitPieces);
}

} // namespace skid
