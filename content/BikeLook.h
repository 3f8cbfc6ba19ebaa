#pragma once
// What a bike looks like: a sports bike made of render primitives, hung on the parts that
// move (body, handlebar, wheels) so lean, steer and spin all show. The rider is the rider
// builder's, the lights that glow on the road the effects kit's. Positions are written in the
// bike's own frame (as the bike description places its parts) and turned into each part's
// local frame here. The primitives of one moving part and one material are merged into one
// mesh, drawn at once: a bike is some forty primitives but only about fifteen draws.
//
// Header-only on purpose: the render test scene dresses its stand-alone bike with the same
// look and links only the render library.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace skid {

struct BikeLookParts {
    Transform* root = nullptr;       // the bike's frame
    Transform* mainBody = nullptr;   // frame, tank, engine, seat
    Transform* bikeSteer = nullptr;  // fork, handlebar, headlight
    Transform* wheelFront = nullptr;
    Transform* wheelBack = nullptr;
};

// The bike's paint, and the rider's suit and helmet on it (the rider builder's).
struct BikeColours {
    Vec4 body{0.86f, 0.10f, 0.08f, 1.0f};
    Vec4 stripe{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 suit{0.10f, 0.22f, 0.70f, 1.0f};
    Vec4 helmet{0.97f, 0.82f, 0.12f, 1.0f};
};

class BikeLook {
public:
    // Ground under the wheels, in the bike frame of the shipped bikes: axle height minus radius
    // minus half the suspension travel. Stand-alone bikes are lifted by this much.
    static constexpr float kGroundY = -1.0f;

    static void dress(Engine& e, const BikeLookParts& p, const BikeColours& c = {}) {
        Batches batches;
        dressParts(p, c, batches);
        batches.build(e);
    }

    static std::shared_ptr<Material> material(const Vec4& c, float specular) {
        auto mat = std::make_shared<Material>();
        mat->color = c;
        mat->specular = specular;
        return mat;
    }

private:
    // The merged primitives of one part and one material; the object is named after the first
    // (a lone primitive such as the "TailLight" keeps its own name for whoever looks for it).
    struct Batch {
        std::string name;
        Transform* parent;
        std::shared_ptr<Material> material;
        Mesh mesh;
    };
    struct Batches {
        std::vector<Batch> list;

        // A primitive at `bikeFrame` (position and rotation in the bike's frame) under `parent`.
        void operator()(const char* name, const Transform& root, Transform& parent, const Mesh& mesh,
                        const std::shared_ptr<Material>& mat, const Vec3& bikeFrame,
                        const Vec3& eulerDeg = Vec3(0.0f)) {
            const Vec3 local = parent.inverseTransformPoint(root.transformPoint(bikeFrame));
            const Quat turn = glm::inverse(parent.rotation()) * root.rotation() * euler(eulerDeg);
            Batch* b = nullptr;
            for (Batch& x : list)
                if (x.parent == &parent && x.material == mat) b = &x;
            if (!b) b = &list.emplace_back(Batch{name, &parent, mat, Mesh{}});
            b->mesh.append(mesh, glm::translate(Mat4(1.0f), local) * glm::mat4_cast(turn));
        }
        void build(Engine& e) {
            for (Batch& b : list) {
                GameObject& o = e.createObject(b.name, b.parent);
                o.addComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(b.mesh)), b.material);
            }
        }
    };

    static void dressParts(const BikeLookParts& p, const BikeColours& c, Batches& put) {
        auto tyre = material({0.05f, 0.05f, 0.06f, 1}, 0.05f);
        auto body = material(c.body, 0.85f);
        auto stripe = material(c.stripe, 0.6f);
        auto metal = material({0.72f, 0.74f, 0.78f, 1}, 0.9f);
        auto dark = material({0.14f, 0.14f, 0.16f, 1}, 0.4f);
        auto visor = material({0.05f, 0.07f, 0.10f, 1}, 1.0f);
        auto lamp = material({1, 1, 0.9f, 1}, 0.2f);
        lamp->emissive = {1.2f, 1.15f, 1.0f};
        auto plate = material({0.92f, 0.9f, 0.8f, 1}, 0.3f);
        auto amber = material({1.0f, 0.55f, 0.05f, 1}, 0.3f);
        amber->emissive = {0.25f, 0.12f, 0.0f};
        auto tail = material({0.9f, 0.05f, 0.04f, 1}, 0.2f);
        tail->emissive = {0.9f, 0.05f, 0.02f};

        for (Transform* w : {p.wheelFront, p.wheelBack}) {
            const Vec3 at = p.root->inverseTransformPoint(w->position());
            // The rear tyre is the wide one: from behind it is most of what shows of the bike.
            const float tube = w == p.wheelBack ? 0.095f : 0.075f;
            put("Tyre", *p.root, *w, MeshBuilder::torus(0.31f - tube, tube, 28, 10), tyre, at, {0, 90, 0});
            put("Rim", *p.root, *w, MeshBuilder::cylinder(0.17f, 0.05f, 20), metal, at, {0, 0, 90});
            put("Disc", *p.root, *w, MeshBuilder::cylinder(0.12f, 0.07f, 16), dark, at, {0, 0, 90});
        }
        Transform& m = *p.mainBody;
        put("Engine", *p.root, m, MeshBuilder::box({0.32f, 0.32f, 0.5f}), dark, {0, -0.52f, 0.32f});
        put("Frame", *p.root, m, MeshBuilder::box({0.30f, 0.10f, 0.9f}), metal, {0, -0.30f, 0.40f}, {-12, 0, 0});
        put("Tank", *p.root, m, MeshBuilder::box({0.38f, 0.26f, 0.55f}), body, {0, -0.12f, 0.50f}, {-8, 0, 0});
        put("Stripe", *p.root, m, MeshBuilder::box({0.08f, 0.27f, 0.56f}), stripe, {0, -0.115f, 0.50f}, {-8, 0, 0});
        put("Seat", *p.root, m, MeshBuilder::box({0.30f, 0.09f, 0.45f}), dark, {0, -0.16f, 0.02f});
        put("Tail", *p.root, m, MeshBuilder::box({0.28f, 0.16f, 0.50f}), body, {0, -0.10f, -0.38f}, {14, 0, 0});
        put("TailLight", *p.root, m, MeshBuilder::box({0.16f, 0.06f, 0.04f}), tail, {0, -0.06f, -0.64f}, {14, 0, 0});
        put("Fairing", *p.root, m, MeshBuilder::box({0.46f, 0.42f, 0.36f}), body, {0, -0.22f, 0.92f}, {-28, 0, 0});
        put("Belly", *p.root, m, MeshBuilder::box({0.36f, 0.20f, 0.60f}), body, {0, -0.62f, 0.45f}, {6, 0, 0});
        put("Screen", *p.root, m, MeshBuilder::box({0.30f, 0.03f, 0.24f}), visor, {0, 0.02f, 1.02f}, {-55, 0, 0});
        put("PlateArm", *p.root, m, MeshBuilder::box({0.05f, 0.2f, 0.03f}), dark, {0, -0.17f, -0.66f}, {20, 0, 0});
        put("Plate", *p.root, m, MeshBuilder::box({0.21f, 0.12f, 0.015f}), plate, {0, -0.27f, -0.71f}, {20, 0, 0});
        for (float side : {-1.0f, 1.0f}) {
            // Twin silencers ending where the boost flames come out, one each side of the wheel.
            put("Exhaust", *p.root, m, MeshBuilder::cylinder(0.065f, 0.5f, 14), metal,
                {side * 0.18f, -0.53f, -0.36f}, {-75, 0, 0});
            put("ExhaustTip", *p.root, m, MeshBuilder::cylinder(0.045f, 0.02f, 12), dark,
                {side * 0.18f, -0.464f, -0.606f}, {-75, 0, 0});
            put("Swingarm", *p.root, m, MeshBuilder::box({0.05f, 0.07f, 0.72f}), metal, {side * 0.135f, -0.6f, -0.05f});
            put("Indicator", *p.root, m, MeshBuilder::box({0.07f, 0.035f, 0.035f}), amber, {side * 0.13f, -0.14f, -0.64f});
            // Flanks of the fairing either side of the rider's knees, and mirrors out past the hands.
            put("Flank", *p.root, m, MeshBuilder::box({0.04f, 0.3f, 0.5f}), body, {side * 0.21f, -0.4f, 0.62f},
                {-10, side * 6.0f, 0});
            put("Peg", *p.root, m, MeshBuilder::cylinder(0.018f, 0.1f, 8), metal, {side * 0.2f, -0.56f, 0.0f}, {0, 0, 90});
        }

        Transform& s = *p.bikeSteer;
        for (float side : {-1.0f, 1.0f})
            put("Fork", *p.root, s, MeshBuilder::cylinder(0.028f, 0.62f, 10), metal, {side * 0.1f, -0.32f, 1.03f},
                {-16, 0, 0});
        put("Bar", *p.root, s, MeshBuilder::cylinder(0.02f, 0.62f, 8), dark, {0, -0.02f, 0.86f}, {0, 0, 90});
        put("Headlight", *p.root, s, MeshBuilder::sphere(0.07f, 12, 8), lamp, {0, -0.14f, 1.12f});
        for (float side : {-1.0f, 1.0f}) {
            put("MirrorStalk", *p.root, s, MeshBuilder::cylinder(0.012f, 0.16f, 6), dark, {side * 0.25f, 0.06f, 0.95f},
                {0, 0, side * -55.0f});
            put("Mirror", *p.root, s, MeshBuilder::box({0.13f, 0.07f, 0.04f}), body, {side * 0.33f, 0.12f, 0.95f});
        }
    }
};

} // namespace skid
