/*
 * Reads the rider's body, skins and animations into one kit, and refuses the whole kit at the
 * first value that does not fit. The steps build on each other: limbs, looks and clips name bones,
 * so the skeleton is read first, and the skins must colour the slots that the looks have named.
 * Names of bones become indices here, which lets the code that builds riders use them without
 * checking again. Skins and animations come from files of their own, whose refusals are thrown out
 * through the same load.
 */
#include "content/RiderKit.h"

#include <set>

#include "content/RiderBodyLimits.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/core/JsonFile.h"
#include "platform/core/JsonReader.h"

namespace skid {

namespace {

using Limits = RiderBodyLimits;

// A document read whole, or the loader stops with the file's refusal.
nlohmann::json documentAt(const std::string& path) {
    LoadResult<nlohmann::json> doc = JsonFile::read(path);
    if (!doc.ok()) throw DataFileRefused(doc.error());
    return std::move(doc.value());
}

// Gives 0, 1 or 2 for x, y or z. Other text ends in the refusal, so no value is returned for it.
int axisIndex(const JsonReader& at, std::string_view key) {
    const std::string a = at.text(key);
    if (a == "x") return 0;
    if (a == "y") return 1;
    if (a == "z") return 2;
    at.fail(key, "expected \"x\", \"y\" or \"z\"");
}

// ---- body.json ---------------------------------------------------------------------------------

RagdollBone readRagdoll(const JsonReader& r, bool hasParent) {
    // The bone and parent transforms stay unset here, as they belong to one rider and are filled
    // in when he is built. A joint is demanded exactly when the bone has a parent: the root must
    // not have one, the others must.
    RagdollBone b;
    b.mass = r.number("mass", Limits::bodyMass);
    const JsonReader capsule = r.child("capsule");
    b.radius = capsule.number("radius", Limits::capsuleRadius);
    b.length = capsule.number("length", Limits::capsuleLength);
    b.direction = axisIndex(capsule, "axis");
    b.center = capsule.vec3("center", Vec3(0.0f), Limits::capsuleCenter);
    if (!r.has("joint")) {
        if (hasParent) r.fail("joint", "is missing: a body on a parent bone needs its joint");
        return b;
    }
    if (!hasParent) r.fail("joint", "the root bone hangs from nothing");
    const JsonReader j = r.child("joint");
    b.axis = j.vec3("axis", Limits::direction);
    b.normal = j.vec3("normal", Limits::direction);
    b.centre = j.vec3("centre", Vec3(0.0f), Limits::jointCentre);
    // The cross product shrinks to nothing when the two are parallel or one is zero, and then they
    // span no frame for the joint. Axis (1,0,0) with normal (2,0,0) gives length 0 and is refused;
    // with (0,1,0) it gives 1 and passes.
    if (glm::length(glm::cross(b.axis, b.normal)) < 1e-3f) j.fail("normal", "must be at an angle to the axis");
    const std::string kind = j.text("kind");
    if (kind == "cone") {
        const JsonReader swing = j.child("swing");
        if (swing.size(2) != 2) swing.failHere("expected [towards the normal, across it] in degrees");
        b.joint = RagdollBone::JointKind::Cone;
        b.swing1 = swing.element(0).asNumber(Limits::swing);
        b.swing2 = swing.element(1).asNumber(Limits::swing);
        b.twist = j.number("twist", Limits::twist);
    } else if (kind == "hinge") {
        const JsonReader limits = j.child("limits");
        if (limits.size(2) != 2) limits.failHere("expected [lower, upper] in degrees");
        b.joint = RagdollBone::JointKind::Hinge;
        b.lower = limits.element(0).asNumber(Limits::hingeLimit);
        b.upper = limits.element(1).asNumber(Limits::hingeLimit);
        // Equal limits are refused too: [-10, -10] leaves the hinge no range, [-10, 90] is
        // accepted.
        if (!(b.lower < b.upper)) limits.failHere("the lower limit must be below the upper");
    } else {
        j.fail("kind", "expected \"cone\" or \"hinge\"");
    }
    return b;
}

// Fills three lists in step: entry i of the skeleton's bones, of boneOffsets and of ragdoll all
// describe the same bone. Each pass must therefore push to all three, with an empty entry in
// ragdoll for a bone that has no body.
void readBones(const JsonReader& root, RiderKit& kit, Skeleton& skeleton) {
    const JsonReader bones = root.child("bones");
    const size_t count = bones.size(Limits::maxBones);
    if (count == 0) bones.failHere("expected at least the root bone");
    for (size_t i = 0; i < count; ++i) {
        const JsonReader b = bones.element(i);
        Skeleton::Bone bone;
        bone.name = b.text("name");
        if (bone.name.empty()) b.fail("name", "expected a name");
        // Limbs, looks and clips find bones by name, so a second bone of the same name could not
        // be told from the first.
        if (skeleton.find(bone.name) >= 0) b.fail("name", "two bones are called \"" + bone.name + "\"");
        const std::string parent = b.text("parent", "");
        if (i == 0 && !parent.empty()) b.fail("parent", "the first bone is the root: it has no parent");
        if (i > 0) {
            // The bone itself is not in the skeleton yet, so it cannot name itself or a later one.
            // That rules out loops and keeps every parent index below its child's. A missing
            // parent reads as an empty name, which no bone can have, and is refused as well.
            bone.parent = skeleton.find(parent);
            if (bone.parent < 0) b.fail("parent", "must name a bone listed before this one");
        }
        // The root's offset is fixed at zero and its "at" is not read, because whoever builds the
        // rider decides where the root stands.
        kit.boneOffsets.push_back(i == 0 ? Vec3(0.0f) : b.vec3("at", Limits::boneOffset));
        std::optional<RagdollBone> body;
        if (b.has("ragdoll")) {
            body = readRagdoll(b.child("ragdoll"), i > 0);
            // The parent came earlier, so its ragdoll entry is already there to look at. Bodies
            // thus form an unbroken chain from the root: a hand with a body under a forearm
            // without one is refused.
            if (i > 0 && !kit.ragdoll[static_cast<size_t>(bone.parent)])
                b.child("ragdoll").failHere("its parent bone has no body to hang from");
        }
        kit.ragdoll.push_back(body);
        skeleton.bones.push_back(std::move(bone));
    }
}

// Each limb is a chain of three bones, stored under its IK goal as indices in the order upper,
// lower, end.
void readLimbs(const JsonReader& root, Skeleton& skeleton) {
    const JsonReader limbs = root.child("limbs");
    const std::pair<const char*, AvatarIKGoal> names[] = {{"leftHand", AvatarIKGoal::LeftHand},
                                                          {"rightHand", AvatarIKGoal::RightHand},
                                                          {"leftFoot", AvatarIKGoal::LeftFoot},
                                                          {"rightFoot", AvatarIKGoal::RightFoot}};
    for (const auto& [name, goal] : names) {
        const JsonReader limb = limbs.child(name);
        const JsonReader bones = limb.child("bones");
        if (bones.size(3) != 3) bones.failHere("expected the upper, lower and end bone");
        Skeleton::Chain& c = skeleton.chains[static_cast<size_t>(goal)];
        int* slots[] = {&c.upper, &c.lower, &c.end};
        for (size_t i = 0; i < 3; ++i) {
            // An element that is not text becomes an empty name, which matches no bone, so it is
            // refused below like an unknown one.
            const std::string bone = bones.element(i).json().is_string() ? bones.element(i).json().get<std::string>() : "";
            *slots[i] = skeleton.find(bone);
            if (*slots[i] < 0) bones.element(i).failHere("no bone \"" + bone + "\"");
        }
        c.bend = limb.vec3("bend", Limits::direction);
    }
    // Asked last, when the bones and all four chains are in place, since it judges the skeleton as
    // a whole.
    if (const std::string problem = skeleton.problem(); !problem.empty()) limbs.failHere(problem);
}

void readLooks(const JsonReader& root, const Skeleton& skeleton, RiderKit& kit) {
    const JsonReader looks = root.child("looks");
    const size_t count = looks.size(Limits::maxLooks);
    for (size_t i = 0; i < count; ++i) {
        const JsonReader l = looks.element(i);
        RiderLookPart p;
        p.bone = skeleton.find(l.text("bone"));
        if (p.bone < 0) l.fail("bone", "no such bone");
        // Each test counts as 0 or 1, so the sum is the number of shapes given: both none and two
        // at once are refused.
        const int shapes = l.has("box") + l.has("sphere") + l.has("cylinder");
        if (shapes != 1) l.failHere("expected exactly one of box, sphere and cylinder");
        if (l.has("box")) {
            p.shape = RiderLookPart::Shape::Box;
            p.size = l.vec3("box", Limits::lookSize);
        } else if (l.has("sphere")) {
            p.shape = RiderLookPart::Shape::Sphere;
            p.size = Vec3(l.number("sphere", Limits::lookSize));
        } else {
            p.shape = RiderLookPart::Shape::Cylinder;
            const Vec2 rh = l.vec2("cylinder", Limits::lookSize);
            // The first number serves x and z, the second is the height along y: [0.05, 0.3]
            // becomes (0.05, 0.3, 0.05).
            p.size = Vec3(rh.x, rh.y, rh.x);
        }
        p.at = l.vec3("at", Vec3(0.0f), Limits::lookPosition);
        p.rotation = l.vec3("rotation", Vec3(0.0f), Limits::lookRotation);
        // Only the name of a colour slot; the colour itself comes from the skin, or from the
        // bike's dress for suit and helmet.
        p.colour = l.text("colour");
        p.glossy = l.boolean("glossy", false);
        p.part = l.text("part", "");
        kit.looks.push_back(std::move(p));
    }
}

// ---- skins.json --------------------------------------------------------------------------------

void readSkins(const JsonReader& root, RiderKit& kit) {
    const JsonReader skins = root.child("skins");
    const size_t count = skins.size(Limits::maxSkins);
    if (count == 0) skins.failHere("expected at least one skin");
    // The slots the looks really use, each once, without suit and helmet. Looks coloured "face",
    // "face" and the suit's slot leave only "face", which every skin must then define. This needs
    // the looks to have been read already.
    std::set<std::string> slots;
    for (const RiderLookPart& p : kit.looks)
        if (p.colour != RiderSkin::kSuit && p.colour != RiderSkin::kHelmet) slots.insert(p.colour);
    for (size_t i = 0; i < count; ++i) {
        const JsonReader s = skins.element(i);
        RiderSkin skin;
        skin.name = s.text("name");
        for (const std::string& slot : slots) {
            skin.colours[slot] = Vec4(s.vec3(slot, Limits::colour), 1.0f);
        }
        kit.skins.push_back(std::move(skin));
    }
}

// ---- animation.json ----------------------------------------------------------------------------

std::shared_ptr<const AnimatorController> controllerNamed(const AnimationLibrary& lib, const JsonReader& root,
                                                          const char* name) {
    // The shared pointer keeps the controller alive after the library, a local of the caller, is
    // gone.
    auto c = lib.controller(name);
    if (!c) root.fail("controllers", std::string("no controller \"") + name + "\"");
    return c;
}

// A parameter of the right name but another type is refused just like a missing one.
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
    // A motion may hold a clip, children or both, so the children are walked as well, to any
    // depth. A misspelt bone is then reported at load with its clip's name.
    if (m.clip)
        for (const AnimationClip::Track& t : m.clip->tracks)
            if (skeleton.find(t.bone) < 0) at.failHere("clip \"" + m.clip->name + "\" moves a bone \"" + t.bone + "\" that the rider does not have");
    for (const AnimationMotion::Child& c : m.children) checkBones(at, c.motion, skeleton);
}

void readAnimations(const std::string& file, RiderKit& kit) {
    const nlohmann::json doc = documentAt(file);
    auto lib = AnimationLibrary::parse(doc, file);
    if (!lib.ok()) throw DataFileRefused(lib.error());
    const JsonReader root(doc, file);
    using T = AnimatorParameter::Type;
    // All three controllers must be there. The checks that follow cover the parameters and states
    // that are asked for by name, so a renamed one stops the load.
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
    // Idle_0 to Idle_5, each of them required.
    for (int k = 0; k < 6; ++k) requireState(idle, *kit.idle, "Idle_" + std::to_string(k));
    requireState(controllers.child("Bonus_Display"), *kit.display, "3D_Canvas");
    // The display's controller is left out because it does not move the rider: it gets the
    // one-bone skeleton made below.
    for (const auto& [c, at] : {std::pair{kit.ride, ride}, std::pair{kit.idle, idle}})
        for (const AnimatorState& s : c->states) checkBones(at, s.motion, *kit.skeleton);
    auto display = std::make_shared<Skeleton>();
    display->bones = {{"Display", -1}};
    kit.displaySkeleton = display;
}

} // namespace

// The kit is filled as a local, so a refusal thrown halfway drops it and no half-read kit gets
// out.
LoadResult<RiderKit> RiderKit::load(const std::string& dataDir) {
    const std::string bodyFile = dataDir + "/rider/body.json";
    return loadDocument<RiderKit>(bodyFile, [&dataDir](const JsonReader& root) {
        RiderKit kit;
        auto skeleton = std::make_shared<Skeleton>();
        readBones(root, kit, *skeleton);
        readLimbs(root, *skeleton);
        readLooks(root, *skeleton, kit);
        // Handed over once bones and limbs are complete; the kit's users share this one skeleton.
        kit.skeleton = skeleton;

        const std::string skinsFile = dataDir + "/rider/skins.json";
        const nlohmann::json skins = documentAt(skinsFile);
        readSkins(JsonReader(skins, skinsFile), kit);

        // Has to follow the line that sets kit.skeleton, because the clips' bones are checked
        // against it.
        readAnimations(dataDir + "/animation.json", kit);
        return kit;
    });
}

} // namespace skid
