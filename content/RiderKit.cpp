#include "content/RiderKit.h"

#include <fstream>
#include <set>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/core/JsonReader.h"

namespace skid {

namespace {

LoadResult<nlohmann::json> readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) return DataError{path, "", "cannot be opened"};
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return DataError{path, "", "not valid JSON"};
    return doc;
}

float positive(const JsonReader& at, std::string_view key) {
    const float v = at.number(key);
    if (!(v > 0.0f)) at.fail(key, "must be greater than 0");
    return v;
}

float within(const JsonReader& at, float v, float lo, float hi) {
    if (v < lo || v > hi) at.failHere("must be within " + std::to_string(static_cast<int>(lo)) + " and " +
                                      std::to_string(static_cast<int>(hi)));
    return v;
}

int axisIndex(const JsonReader& at, std::string_view key) {
    const std::string a = at.text(key);
    if (a == "x") return 0;
    if (a == "y") return 1;
    if (a == "z") return 2;
    at.fail(key, "expected \"x\", \"y\" or \"z\"");
}

// ---- body.json ---------------------------------------------------------------------------------

RagdollBone readRagdoll(const JsonReader& r, bool hasParent) {
    RagdollBone b;
    b.mass = positive(r, "mass");
    const JsonReader capsule = r.child("capsule");
    b.radius = positive(capsule, "radius");
    b.length = positive(capsule, "length");
    b.direction = axisIndex(capsule, "axis");
    b.center = capsule.vec3("center", Vec3(0.0f));
    if (!r.has("joint")) {
        if (hasParent) r.fail("joint", "is missing: a body on a parent bone needs its joint");
        return b;
    }
    if (!hasParent) r.fail("joint", "the root bone hangs from nothing");
    const JsonReader j = r.child("joint");
    b.axis = j.vec3("axis");
    b.normal = j.vec3("normal");
    if (glm::length(glm::cross(b.axis, b.normal)) < 1e-3f) j.fail("normal", "must be at an angle to the axis");
    const std::string kind = j.text("kind");
    if (kind == "cone") {
        const JsonReader swing = j.child("swing");
        if (swing.size() != 2) swing.failHere("expected [towards the normal, across it] in degrees");
        b.joint = RagdollBone::JointKind::Cone;
        b.swing1 = within(swing.element(0), swing.element(0).asNumber(), 0.0f, 180.0f);
        b.swing2 = within(swing.element(1), swing.element(1).asNumber(), 0.0f, 180.0f);
        b.twist = within(j.child("twist"), j.number("twist"), 0.0f, 180.0f);
    } else if (kind == "hinge") {
        const JsonReader limits = j.child("limits");
        if (limits.size() != 2) limits.failHere("expected [lower, upper] in degrees");
        b.joint = RagdollBone::JointKind::Hinge;
        b.lower = within(limits.element(0), limits.element(0).asNumber(), -180.0f, 180.0f);
        b.upper = within(limits.element(1), limits.element(1).asNumber(), -180.0f, 180.0f);
        if (!(b.lower < b.upper)) limits.failHere("the lower limit must be below the upper");
    } else {
        j.fail("kind", "expected \"cone\" or \"hinge\"");
    }
    return b;
}

void readBones(const JsonReader& root, RiderKit& kit, Skeleton& skeleton) {
    const JsonReader bones = root.child("bones");
    if (bones.size() == 0) bones.failHere("expected at least the root bone");
    for (size_t i = 0; i < bones.size(); ++i) {
        const JsonReader b = bones.element(i);
        Skeleton::Bone bone;
        bone.name = b.text("name");
        if (bone.name.empty()) b.fail("name", "expected a name");
        if (skeleton.find(bone.name) >= 0) b.fail("name", "two bones are called \"" + bone.name + "\"");
        const std::string parent = b.text("parent", "");
        if (i == 0 && !parent.empty()) b.fail("parent", "the first bone is the root: it has no parent");
        if (i > 0) {
            bone.parent = skeleton.find(parent);
            if (bone.parent < 0) b.fail("parent", "must name a bone listed before this one");
        }
        kit.boneOffsets.push_back(i == 0 ? Vec3(0.0f) : b.vec3("at"));
        std::optional<RagdollBone> body;
        if (b.has("ragdoll")) {
            body = readRagdoll(b.child("ragdoll"), i > 0);
            if (i > 0 && !kit.ragdoll[static_cast<size_t>(bone.parent)])
                b.child("ragdoll").failHere("its parent bone has no body to hang from");
        }
        kit.ragdoll.push_back(body);
        skeleton.bones.push_back(std::move(bone));
    }
}

void readLimbs(const JsonReader& root, Skeleton& skeleton) {
    const JsonReader limbs = root.child("limbs");
    const std::pair<const char*, AvatarIKGoal> names[] = {{"leftHand", AvatarIKGoal::LeftHand},
                                                          {"rightHand", AvatarIKGoal::RightHand},
                                                          {"leftFoot", AvatarIKGoal::LeftFoot},
                                                          {"rightFoot", AvatarIKGoal::RightFoot}};
    for (const auto& [name, goal] : names) {
        const JsonReader limb = limbs.child(name);
        const JsonReader bones = limb.child("bones");
        if (bones.size() != 3) bones.failHere("expected the upper, lower and end bone");
        Skeleton::Chain& c = skeleton.chains[static_cast<size_t>(goal)];
        int* slots[] = {&c.upper, &c.lower, &c.end};
        for (size_t i = 0; i < 3; ++i) {
            const std::string bone = bones.element(i).json().is_string() ? bones.element(i).json().get<std::string>() : "";
            *slots[i] = skeleton.find(bone);
            if (*slots[i] < 0) bones.element(i).failHere("no bone \"" + bone + "\"");
        }
        c.bend = limb.vec3("bend");
    }
    if (const std::string problem = skeleton.problem(); !problem.empty()) limbs.failHere(problem);
}

void readLooks(const JsonReader& root, const Skeleton& skeleton, RiderKit& kit) {
    const JsonReader looks = root.child("looks");
    for (size_t i = 0; i < looks.size(); ++i) {
        const JsonReader l = looks.element(i);
        RiderLookPart p;
        p.bone = skeleton.find(l.text("bone"));
        if (p.bone < 0) l.fail("bone", "no such bone");
        const int shapes = l.has("box") + l.has("sphere") + l.has("cylinder");
        if (shapes != 1) l.failHere("expected exactly one of box, sphere and cylinder");
        if (l.has("box")) {
            p.shape = RiderLookPart::Shape::Box;
            p.size = l.vec3("box");
            if (!(p.size.x > 0.0f && p.size.y > 0.0f && p.size.z > 0.0f)) l.fail("box", "every edge must be greater than 0");
        } else if (l.has("sphere")) {
            p.shape = RiderLookPart::Shape::Sphere;
            p.size = Vec3(positive(l, "sphere"));
        } else {
            p.shape = RiderLookPart::Shape::Cylinder;
            const Vec2 rh = l.vec2("cylinder");
            if (!(rh.x > 0.0f && rh.y > 0.0f)) l.fail("cylinder", "radius and height must be greater than 0");
            p.size = Vec3(rh.x, rh.y, rh.x);
        }
        p.at = l.vec3("at", Vec3(0.0f));
        p.rotation = l.vec3("rotation", Vec3(0.0f));
        p.colour = l.text("colour");
        p.glossy = l.boolean("glossy", false);
        p.part = l.text("part", "");
        kit.looks.push_back(std::move(p));
    }
}

// ---- skins.json --------------------------------------------------------------------------------

void readSkins(const JsonReader& root, RiderKit& kit) {
    const JsonReader skins = root.child("skins");
    if (skins.size() == 0) skins.failHere("expected at least one skin");
    std::set<std::string> slots;
    for (const RiderLookPart& p : kit.looks) slots.insert(p.colour);
    for (size_t i = 0; i < skins.size(); ++i) {
        const JsonReader s = skins.element(i);
        RiderSkin skin;
        skin.name = s.text("name");
        for (const std::string& slot : slots) {
            const Vec3 c = s.vec3(slot);
            if (glm::any(glm::lessThan(c, Vec3(0.0f))) || glm::any(glm::greaterThan(c, Vec3(1.0f))))
                s.fail(slot, "every channel must be within 0 and 1");
            skin.colours[slot] = Vec4(c, 1.0f);
        }
        kit.skins.push_back(std::move(skin));
    }
}

// ---- animation.json ----------------------------------------------------------------------------

std::shared_ptr<const AnimatorController> controllerNamed(const AnimationLibrary& lib, const JsonReader& root,
                                                          const char* name) {
    auto c = lib.controller(name);
    if (!c) root.fail("controllers", std::string("no controller \"") + name + "\"");
    return c;
}

void requireParameter(const JsonReader& at, const AnimatorController& c, const char* name, AnimatorParameter::Type t) {
    const int i = c.findParameter(name);
    if (i < 0 || c.parameters[static_cast<size_t>(i)].type != t)
        at.failHere(c.name + " needs the parameter \"" + name + "\" of its kind");
}

void requireState(const JsonReader& at, const AnimatorController& c, const std::string& name) {
    if (c.findState(name) < 0) at.failHere(c.name + " needs the state \"" + name + "\"");
}

// Every clip a controller plays moves only bones the skeleton has.
void checkBones(const JsonReader& at, const AnimationMotion& m, const Skeleton& skeleton) {
    if (m.clip)
        for (const AnimationClip::Track& t : m.clip->tracks)
            if (skeleton.find(t.bone) < 0) at.failHere("clip \"" + m.clip->name + "\" moves a bone \"" + t.bone + "\" that the rider does not have");
    for (const AnimationMotion::Child& c : m.children) checkBones(at, c.motion, skeleton);
}

void readAnimations(const std::string& file, RiderKit& kit) {
    auto doc = readJson(file);
    if (!doc.ok()) throw DataFileRefused(doc.error());
    auto lib = AnimationLibrary::parse(doc.value(), file);
    if (!lib.ok()) throw DataFileRefused(lib.error());
    const JsonReader root(doc.value(), file);
    using T = AnimatorParameter::Type;
    kit.ride = controllerNamed(lib.value(), root, "Rider_Ride");
    kit.idle = controllerNamed(lib.value(), root, "Rider_Idle");
    kit.display = controllerNamed(lib.value(), root, "Bonus_Display");
    const JsonReader controllers = root.child("controllers");
    const JsonReader ride = controllers.child("Rider_Ride");
    requireParameter(ride, *kit.ride, "speed", T::Float);
    requireParameter(ride, *kit.ride, "right", T::Float);
    requireParameter(ride, *kit.ride, "grounded", T::Bool);
    const JsonReader idle = controllers.child("Rider_Idle");
    requireParameter(idle, *kit.idle, "RiderAnimation", T::Int);
    requireState(idle, *kit.idle, "No_Animation");
    for (int k = 0; k < 6; ++k) requireState(idle, *kit.idle, "Idle_" + std::to_string(k));
    requireState(controllers.child("Bonus_Display"), *kit.display, "3D_Canvas");
    for (const auto& [c, at] : {std::pair{kit.ride, ride}, std::pair{kit.idle, idle}})
        for (const AnimatorState& s : c->states) checkBones(at, s.motion, *kit.skeleton);
    auto display = std::make_shared<Skeleton>();
    display->bones = {{"Display", -1}};
    kit.displaySkeleton = display;
}

} // namespace

LoadResult<RiderKit> RiderKit::load(const std::string& dataDir) {
    RiderKit kit;
    try {
        const std::string bodyFile = dataDir + "/rider/body.json";
        auto body = readJson(bodyFile);
        if (!body.ok()) return body.error();
        const JsonReader root(body.value(), bodyFile);
        auto skeleton = std::make_shared<Skeleton>();
        readBones(root, kit, *skeleton);
        readLimbs(root, *skeleton);
        readLooks(root, *skeleton, kit);
        kit.skeleton = skeleton;

        const std::string skinsFile = dataDir + "/rider/skins.json";
        auto skins = readJson(skinsFile);
        if (!skins.ok()) return skins.error();
        readSkins(JsonReader(skins.value(), skinsFile), kit);

        readAnimations(dataDir + "/animation.json", kit);
    } catch (const DataFileRefused& refused) {
        return refused.error;
    }
    return kit;
}

} // namespace skid
