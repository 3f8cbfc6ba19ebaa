/*
 * Fills a caller's Engine with one fixed scene; build() is the entry and calls the smaller
 * functions before it. The road's centre line ties the layout together: strip, trees, rocks,
 * barriers and bike are placed from its points, and the camera from the bike. Placement uses no
 * random numbers, so each build puts the objects in the same places.
 */
#pragma once
// A small race-like scene for the offscreen render test and the frame-time benchmark:
// ground, a winding road, scenery, the game's bike and rider look, a sun and a camera.
#include <cmath>
#include <memory>
#include <vector>

#include "content/BikeLook.h"
#include "content/RoadTexture.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace skid::testscene {

inline std::shared_ptr<Material> material(const Vec4& c, float specular = 0.2f) {
    return BikeLook::material(c, specular);
}

// The mesh is moved into a shared_ptr of its own, while one material may serve many parts.
// Position and rotation are local to `parent`.
inline GameObject& part(Engine& e, const char* name, Transform* parent, Mesh mesh, std::shared_ptr<Material> mat,
                        const Vec3& pos, const Vec3& eulerDeg = Vec3(0.0f)) {
    GameObject& o = e.createObject(name, parent);
    o.transform().setLocalPosition(pos);
    o.transform().setLocalRotation(euler(eulerDeg));
    o.addComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), std::move(mat));
    return o;
}

// The game's bike and rider look on one stand-alone root facing +Z, its origin at the bike
// frame's origin (the wheels stand BikeLook::kGroundY below it), with a brake light and tyre
// smoke behind.
inline GameObject& bike(Engine& e) {
    GameObject& root = e.createObject("Bike");
    Transform* r = &root.transform();
    // The same root fills each slot, so the whole look moves as one piece.
    BikeLook::dress(e, BikeLookParts{r, r, r, r, r});
    auto& brake = e.createObject("BrakeLight", r);
    brake.transform().setLocalPosition({0, BikeLook::kGroundY + 0.9f, -0.7f});
    brake.transform().setLocalRotation(euler(0, 180, 0));
    Light& bl = brake.addComponent<Light>();
    bl.type = LightType::Spot;
    bl.color = {1, 0.1f, 0.05f};
    bl.intensity = 1.2f;
    bl.range = 4.0f;
    bl.spotAngle = 70.0f;
    GameObject& smoke = e.createObject("TyreSmoke", r);
    smoke.transform().setLocalPosition({0, BikeLook::kGroundY + 0.1f, -0.8f});
    ParticleSystem& ps = smoke.addComponent<ParticleSystem>();
    ps.rate = 25.0f;
    ps.startSpeed = 0.8f;
    ps.startColor = {0.85f, 0.85f, 0.85f, 0.5f};
    return root;
}

// 81 points from z = -100 to 300, so index 20 is z = 0. The height of 0.02 keeps the road clear of
// the ground plane at 0, where the two would flicker through each other.
inline std::vector<Vec3> roadPath() {
    std::vector<Vec3> path;
    for (int i = -20; i <= 60; ++i) {
        const float z = static_cast<float>(i) * 5.0f;
        path.emplace_back(std::sin(z * 0.02f) * 12.0f, 0.02f, z);
    }
    return path;
}

// The point `metres` along the path (clamped to its ends).
inline Vec3 alongRoad(const std::vector<Vec3>& path, float metres) {
    // Uses up whole segments until the rest fits in one, then interpolates: with 5 m segments, 12
    // m spends two and ends 2 / 5 along the third. The path needs at least one point.
    for (size_t i = 1; i < path.size(); ++i) {
        const float len = glm::length(path[i] - path[i - 1]);
        if (metres <= len) return path[i - 1] + (path[i] - path[i - 1]) * (metres / len);
        metres -= len;
    }
    return path.back();
}

inline void build(Engine& e) {
    auto grass = material({0.32f, 0.52f, 0.22f, 1}, 0.02f);
    auto roadMat = material({1, 1, 1, 1}, 0.1f);
    roadMat->texture = RoadTexture::asphalt();
    // Flat ground only receives shadows; as a caster it would fill the whole shadow map.
    part(e, "Ground", nullptr, MeshBuilder::plane(800, 800, 1), grass, {0, 0, 0})
        .getComponent<MeshRenderer>()->castShadows = false;
    part(e, "Road", nullptr, MeshBuilder::roadStrip(roadPath(), 9.0f, 9.0f), roadMat, {0, 0, 0})
        .getComponent<MeshRenderer>()->castShadows = false;
    auto trunk = material({0.4f, 0.26f, 0.13f, 1}, 0.05f);
    auto leaves = material({0.16f, 0.4f, 0.15f, 1}, 0.05f);
    auto rock = material({0.55f, 0.53f, 0.5f, 1}, 0.1f);
    auto barrier = material({0.9f, 0.9f, 0.9f, 1}, 0.4f);
    const auto path = roadPath();
    for (size_t i = 4; i < path.size(); i += 3) {
        // i / 3 runs 1, 2, 3, ..., so the side flips each time: i = 4 puts a tree 9 + 4 = 13 m to
        // +x, i = 7 one 9 + 2 = 11 m to -x.
        const float side = (i / 3) % 2 ? 1.0f : -1.0f;
        const Vec3 p = path[i] + Vec3(side * (9.0f + static_cast<float>(i % 5)), 0, 0);
        GameObject& tree = e.createObject("Tree");
        tree.transform().setPosition(p);
        part(e, "Trunk", &tree.transform(), MeshBuilder::cylinder(0.25f, 2.4f, 10), trunk, {0, 1.2f, 0});
        part(e, "Crown", &tree.transform(), MeshBuilder::sphere(1.6f, 14, 10), leaves, {0, 3.4f, 0});
        // Steps of 3 flip the parity of i, so every second tree gets a rock across the road.
        if (i % 2 == 0)
            part(e, "Rock", nullptr, MeshBuilder::box({1.6f, 1.0f, 1.3f}), rock, path[i] + Vec3(-side * 7.5f, 0.4f, 2),
                 {10, 30.0f * static_cast<float>(i), 5});
        part(e, "Barrier", nullptr, MeshBuilder::box({0.3f, 0.6f, 4.0f}), barrier, path[i] + Vec3(side * 5.2f, 0.3f, 0));
    }
    GameObject& sun = e.createObject("Sun");
    sun.transform().setRotation(euler(45, 30, 0));
    Light& s = sun.addComponent<Light>();
    s.type = LightType::Directional;
    s.color = {1.0f, 0.95f, 0.85f};
    s.intensity = 1.0f;

    GameObject& b = bike(e);
    // path[20] is (0, 0.02, 0); subtracting kGroundY sets the wheels on the road surface.
    b.transform().setPosition(path[20] + Vec3(-1.5f, -BikeLook::kGroundY, 0));

    GameObject& cam = e.createObject("Camera");
    cam.setTag("MainCamera");
    // Place the bike first: the camera only reads its position here and is not its child, so it
    // does not follow later moves.
    cam.transform().setPosition(b.transform().position() + Vec3(0, 2.6f, -5.2f));
    cam.transform().setRotation(euler(18, 0, 0));
    cam.addComponent<Camera>().fieldOfView = 60.0f;
}

} // namespace skid::testscene
