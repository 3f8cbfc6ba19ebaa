/*
 * Turns a loaded kit into a living rider, either on a bike or on his feet. Both ways start with
 * the bone objects, whose list is in the skeleton's order; the looks and the ragdoll find their
 * transforms in it by bone index. On a bike, bodies are added to those same bones, and a
 * BikeAnimation receives the rider root and the points his hands and feet aim at. The standing
 * rider has only looks and an idle controller, with his hips lifted until the boots meet the
 * floor. The kit is only read, so one kit can serve many riders.
 */
#include "content/RiderBuilder.h"

#include <algorithm>

#include "content/RiderKit.h"
#include "content/RiderLook.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "vehicle/BikeAnimation.h"

namespace skid {

namespace {

// A designer transform on a bike part, placed in the bike's frame.
Transform& point(Engine& e, const char* name, Transform& bike, Transform& parent, const Vec3& at, const Vec3& rotation) {
    // Created under `parent` but placed from `bike`: the numbers are in the bike's frame, while
    // the point afterwards moves with its parent, so a hand point turns with the steering.
    Transform& t = e.createObject(name, &parent).transform();
    t.setPositionAndRotation(bike.transformPoint(at), bike.rotation() * euler(rotation));
    return t;
}

// Bone 0 is the caller's own transform, not a new object. One forward pass is enough because the
// kit lists every parent before its children, so the parent's pointer is already set when a child
// needs it.
std::vector<Transform*> buildBones(Engine& e, Transform& root, const RiderKit& kit) {
    const Skeleton& s = *kit.skeleton;
    std::vector<Transform*> bones(s.bones.size(), nullptr);
    bones[0] = &root;
    for (size_t i = 1; i < s.bones.size(); ++i) {
        Transform& t = e.createObject(s.bones[i].name, bones[static_cast<size_t>(s.bones[i].parent)]).transform();
        t.setLocalPosition(kit.boneOffsets[i]);
        bones[i] = &t;
    }
    return bones;
}

// The rider sits inside his bike's chassis boxes: thrown, he never collides with his own bike.
void buildRagdoll(Engine& e, GameObject& bikeRoot, const std::vector<Transform*>& bones, const RiderKit& kit) {
    std::vector<RagdollBone> parts;
    for (size_t i = 0; i < bones.size(); ++i) {
        if (!kit.ragdoll[i]) continue;
        // A copy, since the kit's entry is shared: only the copy gets this rider's own bone and
        // parent transforms.
        RagdollBone b = *kit.ragdoll[i];
        b.bone = bones[i];
        const int parent = kit.skeleton->bones[i].parent;
        b.parent = parent < 0 ? nullptr : bones[static_cast<size_t>(parent)];
        parts.push_back(b);
    }
    // The bodies have to exist before the loop below can look them up and exempt them from the
    // bike.
    Ragdoll::build(parts);
    PhysicsWorld* world = e.system<PhysicsWorld>();
    const Rigidbody* bike = bikeRoot.getComponent<Rigidbody>();
    if (!world || !bike) return;
    for (const RagdollBone& b : parts)
        if (const Rigidbody* body = b.bone->gameObject().getComponent<Rigidbody>()) world->setIgnoreCollision(*body, *bike);
}

// How far the hips stand above the soles in the bind pose: down the bone chain to a foot, and
// down that foot's boots.
float hipHeight(const RiderKit& kit) {
    // Example: offsets of -0.1, -0.4 and -0.4 m down to the foot and a boot box at y -0.05, 0.1 m
    // high, give a sole at -0.1 and a height of 0.1 + 0.9 = 1.0 m. Without a bone called Foot_L
    // the answer is 0.
    const Skeleton& s = *kit.skeleton;
    int foot = -1;
    for (size_t i = 0; i < s.bones.size(); ++i)
        if (s.bones[i].name == "Foot_L") foot = static_cast<int>(i);
    if (foot < 0) return 0.0f;
    float sole = 0.0f;
    for (const RiderLookPart& p : kit.looks)
        if (p.bone == foot && p.shape == RiderLookPart::Shape::Box) sole = std::min(sole, p.at.y - 0.5f * p.size.y);
    float height = -sole;
    for (int b = foot; b > 0; b = s.bones[static_cast<size_t>(b)].parent) height -= kit.boneOffsets[static_cast<size_t>(b)].y;
    return height;
}

} // namespace

RiderParts RiderBuilder::standing(Engine& e, Transform& root, const RiderKit& kit, const Look& look) {
    RiderParts r;
    if (kit.skins.empty() || !kit.idle) return r;
    Transform& hips = e.createObject("RiderHips", &root).transform();
    hips.setLocalPosition(Vec3(0.0f, hipHeight(kit), 0.0f));
    r.bones = buildBones(e, hips, kit);
    const int skins = static_cast<int>(kit.skins.size());
    // The double modulo keeps negative numbers in range: with 4 skins, -1 gives -1, then 3, then
    // 3, and 5 gives 1.
    const RiderSkin& skin = kit.skins[static_cast<size_t>(((look.skin % skins) + skins) % skins)];
    RiderLook::dress(e, r.bones, kit, RiderLook::Colours{&skin, look.suit, look.helmet});
    r.animator = &hips.gameObject().addComponent<Animator>();
    r.animator->skeleton = kit.skeleton;
    r.animator->controller = kit.idle;
    return r;
}

RiderParts RiderBuilder::build(Engine& e, GameObject& bikeRoot, const RiderKit& kit,
                               const BikeDescription::RiderMounts& mounts, const Look& look, AudioSource* crashSound) {
    RiderParts r;
    Transform& bike = bikeRoot.transform();
    Transform* riderRoot = bike.findDeep("bikerMan");
    Transform* body = bike.findDeep("MainBody");
    Transform* bars = bike.findDeep("bikeSteer");
    // Checked before the first object is created, so a refused bike is left untouched and the
    // caller gets null pointers and no bones.
    if (!riderRoot || !body || !bars || kit.skins.empty()) return r;

    r.bones = buildBones(e, *riderRoot, kit);
    const int skins = static_cast<int>(kit.skins.size());
    const RiderSkin& skin = kit.skins[static_cast<size_t>(((look.skin % skins) + skins) % skins)];
    RiderLook::dress(e, r.bones, kit, RiderLook::Colours{&skin, look.suit, look.helmet});
    buildRagdoll(e, bikeRoot, r.bones, kit);
    r.animator = &riderRoot->gameObject().addComponent<Animator>();
    r.animator->skeleton = kit.skeleton;
    r.animator->controller = kit.ride;
    // Without a screen his pose feeds only his ragdoll, which asks for it when he is thrown.
    const Renderer* renderer = e.system<Renderer>();
    r.animator->poseOnDemand = renderer && renderer->mode() == RenderMode::Headless;

    BikeAnimation& a = bikeRoot.addComponent<BikeAnimation>();
    a.ikActive = true;
    a.myBike = &bike;
    a.player = riderRoot;
    a.eventPoint = &point(e, "CrashProbe", bike, bike, mounts.crashProbe, Vec3(0.0f));
    a.IKPoints.rightHand = &point(e, "IKRightHand", bike, *bars, mounts.rightHand.at, mounts.rightHand.rotation);
    a.IKPoints.leftHand = &point(e, "IKLeftHand", bike, *bars, mounts.leftHand.at, mounts.leftHand.rotation);
    a.IKPoints.rightFoot = &point(e, "IKRightFoot", bike, *body, mounts.rightFoot.at, mounts.rightFoot.rotation);
    a.IKPoints.leftFoot = &point(e, "IKLeftFoot", bike, *body, mounts.leftFoot.at, mounts.leftFoot.rotation);
    a.crashSound = crashSound;
    r.animation = &a;
    return r;
}

} // namespace skid
