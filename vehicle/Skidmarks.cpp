/*
 * Lays strips of marks on the ground and draws them all as one mesh. AddSkidMark stores numbered
 * sections in a fixed ring, each holding the number of the section before it in its strip; the
 * caller passes the returned number back to continue that strip. Numbers keep growing while slots
 * are reused, so a stored number must pass inRing before its slot is read as that section. Adding
 * only sets `updated`, and lateUpdate then rebuilds the whole mesh at most once a frame. onCreated
 * must run first, as it sizes the ring.
 */
#include "vehicle/Skidmarks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "vehicle/WheelSkidmarks.h"

namespace skid {

void Skidmarks::onCreated() {
    // At least one slot, because slot() takes the remainder by the ring's size.
    skidmarks.assign(static_cast<size_t>(std::max(maxMarks, 1)), markSection{});
    MeshRenderer* holder = gameObject().getComponent<MeshRenderer>();
    if (!holder) {
        holder = &gameObject().addComponent<MeshRenderer>();
        auto m = std::make_shared<Material>();
        m->color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
        m->vertexAlphaBlend = true;
        holder->material = m;
        holder->castShadows = false;
    }
    // The mesh is shared with the renderer, so refilling mesh_ changes what is drawn. A mesh
    // already on the holder is reused, and its contents are replaced at the first rebuild.
    if (!holder->mesh) holder->mesh = std::make_shared<Mesh>();
    mesh_ = holder->mesh;
}

void Skidmarks::onStart() {
    // Section points are world coordinates.
    if (transform().position() != Vec3(0.0f)) transform().setPosition(Vec3(0.0f));
}

void Skidmarks::lateUpdate() {
    const Renderer* renderer = engine().system<Renderer>();
    rebuild(!renderer || renderer->effectsRun());
}

namespace {

// Any unit vector across `normal`, for a strip that has not moved yet.
Vec3 acrossNormal(const Vec3& normal) {
    // The helper axis must not be nearly parallel to the normal, or the cross product shrinks
    // toward zero. Flat ground, normal (0, 1, 0), takes the x axis and gives (0, 0, 1).
    const Vec3 helper = std::fabs(normal.x) < 0.9f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 side = glm::cross(helper, normal);
    const float length = glm::length(side);
    return length > 1e-6f ? side / length : Vec3(1.0f, 0.0f, 0.0f);
}

} // namespace

int32_t Skidmarks::ringSize() const { return static_cast<int32_t>(skidmarks.size()); }

Skidmarks::markSection& Skidmarks::slot(int32_t sectionNumber) {
    return skidmarks[static_cast<size_t>(sectionNumber % ringSize())];
}

// With 4 slots and numMarks at 10, sections 7 to 9 pass. Section 6 does not: it sits in slot 2,
// which section 10 is about to overwrite.
bool Skidmarks::inRing(int32_t sectionNumber) const {
    // The oldest remaining section goes one early: its slot may already be the newest one's.
    return sectionNumber >= 0 && sectionNumber < numMarks && sectionNumber > numMarks - ringSize();
}

Vec3 Skidmarks::sideOf(const markSection& c, const markSection& p) {
    const Vec3 side = glm::cross(c.pos - p.pos, c.normal);
    const float length = glm::length(side);
    if (length > 1e-6f) return side / length;
    // Laid on the same spot, or moved only along the normal: no new direction to take.
    const Vec3 previous(p.tangent);
    if (p.tangent.w == 1.0f && std::fabs(glm::length(previous) - 1.0f) < 1e-3f) return previous;
    return acrossNormal(c.normal);
}

// Returns the new section's number, or -1 when the input is refused and nothing is stored. Passing
// that -1 back as lastIndex starts a new strip. Intensity above 1 is cut to 1; 0 is still laid.
int32_t Skidmarks::AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, int32_t lastIndex) {
    if (!isFinite(pos) || !isFinite(normal) || !isFinite(intensity)) return -1;
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0.0f) return -1;
    // A strip whose last section has left the ring (a wheel back after many others laid
    // marks) starts afresh: that slot now belongs to another strip.
    if (!inRing(lastIndex)) lastIndex = -1;
    markSection& c = slot(numMarks);
    c.pos = pos + normal * groundOffset;
    c.normal = normal;
    c.intensity = intensity;
    c.lastIndex = lastIndex;
    // A w of 0 marks a section that has no direction yet; sideOf reuses a previous tangent only
    // when its w is 1. Clearing it also removes what the slot's former section left.
    c.tangent = Vec4(0.0f);
    if (lastIndex != -1) {
        markSection& p = slot(lastIndex);
        const Vec3 side = sideOf(c, p);
        const Vec3 half = side * markWidth * 0.5f;
        c.posl = c.pos + half;
        c.posr = c.pos - half;
        c.tangent = Vec4(side, 1.0f);
        if (p.lastIndex == -1) {
            // The strip's first section waited for a direction.
            p.tangent = c.tangent;
            p.posl = p.pos + half;
            p.posr = p.pos - half;
        }
    }
    updated = true;
    return numMarks++;
}

// When the mesh is held back, `updated` stays set, so marks laid meanwhile appear at the next
// rebuild that is allowed.
void Skidmarks::rebuild(bool withMesh) {
    if (!skidmake) attachWheels();
    if (updated && withMesh) rebuildMesh();
}

// Runs once, at the first rebuild, so wheels created later are not fitted from here. A wheel that
// already has the component keeps it.
void Skidmarks::attachWheels() {
    for (WheelCollider* wheel : engine().findAll<WheelCollider>()) {
        GameObject& o = wheel->gameObject();
        if (!o.getComponent<WheelSkidmarks>()) o.addComponent<WheelSkidmarks>();
    }
    skidmake = true;
}

void Skidmarks::rebuildMesh() {
    updated = false;
    mesh_->clear();
    // Until the ring has filled once, only the first numMarks slots hold laid sections.
    const int32_t filled = std::min(numMarks, ringSize());
    // A section draws the quad back to its predecessor. A strip's first section has none, and one
    // whose predecessor has left the ring draws nothing, so old strips shorten from their tail.
    const auto joins = [this](const markSection& s) { return inRing(s.lastIndex); };
    size_t quads = 0;
    // Counted first so the arrays are reserved at their final size: one strip of three sections
    // makes 2 quads, 8 vertices and 12 indices.
    for (int32_t i = 0; i < filled; ++i) quads += joins(skidmarks[static_cast<size_t>(i)]) ? 1 : 0;

    std::vector<Vec3> vertices, normals;
    std::vector<Vec4> tangents, colors;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;
    vertices.reserve(quads * 4);
    normals.reserve(quads * 4);
    tangents.reserve(quads * 4);
    colors.reserve(quads * 4);
    uvs.reserve(quads * 4);
    triangles.reserve(quads * 6);
    for (int32_t i = 0; i < filled; ++i) {
        const markSection& c = skidmarks[static_cast<size_t>(i)];
        if (!joins(c)) continue;
        const markSection& p = slot(c.lastIndex);
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {p.posl, p.posr, c.posl, c.posr});
        normals.insert(normals.end(), {p.normal, p.normal, c.normal, c.normal});
        tangents.insert(tangents.end(), {p.tangent, p.tangent, c.tangent, c.tangent});
        // Darkness travels in the vertex alpha, so a mark fades evenly from one section's
        // intensity to the next.
        const Vec4 pc(0.0f, 0.0f, 0.0f, p.intensity), cc(0.0f, 0.0f, 0.0f, c.intensity);
        colors.insert(colors.end(), {pc, pc, cc, cc});
        uvs.insert(uvs.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)});
        // Vertices 0 and 1 are the previous section's edges, 2 and 3 this one's; both triangles
        // share the diagonal from 1 to 2.
        triangles.insert(triangles.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
    }
    mesh_->assign(std::move(vertices), std::move(normals), std::move(tangents), std::move(colors), std::move(uvs),
                  std::move(triangles));
}

} // namespace skid
