/*
 * Reads a JSON document of clips and animator controllers into shared, read-only objects, checking
 * it on the way. Clips are read first, then each controller's parameters, state names, motions and
 * transitions, in that order, because later parts refer to earlier ones by name. ControllerReader
 * turns parameter and state names into indices and clip names into the clips themselves, so no
 * name has to be looked up in the document again. Errors are raised on the JsonReader nearest to
 * the faulty value.
 */
#include "platform/anim/AnimationLibrary.h"

#include "platform/anim/AnimationLimits.h"
#include "platform/core/JsonFile.h"
#include "platform/core/JsonReader.h"

namespace skid {

namespace {

constexpr std::string_view kAnyState = "Any State";

using Type = AnimatorParameter::Type;
using Mode = AnimatorCondition::Mode;

// ---- Clips -------------------------------------------------------------------------------------

AnimationClip::Track& trackOf(AnimationClip& clip, const std::string& bone) {
    // The first mention of a bone creates its track. The reference points into clip.tracks and
    // holds only until another track is added, so callers use it at once.
    for (AnimationClip::Track& t : clip.tracks)
        if (t.bone == bone) return t;
    clip.tracks.push_back({bone, {}, {}, {}});
    return clip.tracks.back();
}

template <class Add>
void readBones(const JsonReader& key, std::string_view channel, const ValueRange& range, Add add) {
    // A key may leave out a channel or a bone, and then nothing is added for it. Each channel of a
    // track thus has its own key times: a bone can turn at 0 and 1 and be offset only at 0.5.
    if (!key.has(channel)) return;
    const JsonReader bones = key.child(channel);
    for (const std::string& bone : bones.keys()) add(bone, bones.vec3(bone, range));
}

std::shared_ptr<const AnimationClip> readClip(const JsonReader& j, const std::string& name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = j.number("length", AnimationLimits::clipLength);
    clip->loop = j.boolean("loop", true);
    const JsonReader keys = j.child("keys");
    const size_t count = keys.size(AnimationLimits::maxKeys);
    if (count == 0) keys.failHere("expected at least one key");
    float last = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const JsonReader key = keys.element(i);
        const float time = key.number("time", AnimationLimits::keyTime);
        if (time > clip->length) key.fail("time", "must be within 0 and the clip's length");
        // Sampling searches the keys by time and needs this order. Equal times are accepted: two
        // keys at 0.5 make a jump there, since the search goes past both.
        if (i > 0 && time < last) key.fail("time", "keys must be in time order");
        last = time;
        readBones(key, "rotation", AnimationLimits::rotation, [&](const std::string& bone, const Vec3& deg) {
            // The document gives angles in degrees; they become quaternions once, here, so that
            // sampling can slerp between them.
            trackOf(*clip, bone).rotation.push_back({time, euler(deg)});
        });
        readBones(key, "offset", AnimationLimits::offset, [&](const std::string& bone, const Vec3& v) {
            trackOf(*clip, bone).offset.push_back({time, v});
        });
        readBones(key, "scale", AnimationLimits::scale, [&](const std::string& bone, const Vec3& v) {
            trackOf(*clip, bone).scale.push_back({time, v});
        });
    }
    return clip;
}

// ---- Controllers -------------------------------------------------------------------------------

AnimatorParameter readParameter(const JsonReader& list, const std::string& name) {
    AnimatorParameter p;
    p.name = name;
    const JsonReader j = list.child(name);
    // A parameter is written either as its bare type, "Speed": "float", or as an object, "Gear":
    // {"type": "int", "default": 2}.
    const std::string type = j.json().is_string() ? j.json().get<std::string>() : j.text("type");
    if (type == "float") p.type = Type::Float;
    else if (type == "bool") p.type = Type::Bool;
    else if (type == "int") p.type = Type::Int;
    else list.fail(name, "the type must be float, bool or int");
    // The short form, or an object without a default, keeps the initial value of
    // AnimatorParameter. Otherwise every type is stored as a float, with 1 and 0 for a bool.
    if (!j.json().is_object() || !j.has("default")) return p;
    if (p.type == Type::Bool) p.defaultValue = j.boolean("default") ? 1.0f : 0.0f;
    else if (p.type == Type::Int) p.defaultValue = static_cast<float>(j.integer("default", AnimationLimits::parameterValue));
    else p.defaultValue = j.number("default", AnimationLimits::parameterValue);
    return p;
}

// Works on a controller still being filled, through references that must outlive it. parameter()
// needs the parameter list complete, and state() needs all state names in place.
struct ControllerReader {
    const AnimationLibrary& lib;
    AnimatorController& c;

    // `at` and `key` only say where an unknown name is reported; the lookup itself uses `name`.
    int parameter(const JsonReader& at, std::string_view key, const std::string& name) const {
        const int i = c.findParameter(name);
        if (i < 0) at.fail(key, "no parameter \"" + name + "\"");
        return i;
    }
    int state(const JsonReader& at, std::string_view key) const {
        const std::string name = at.text(key);
        const int i = c.findState(name);
        if (i < 0) at.fail(key, "no state \"" + name + "\"");
        return i;
    }

    // A string is a single clip and ends the recursion; an object is a blend whose children are
    // motions again. {"blend": "Speed", "children": [[0, "Idle"], [5, "Run"]]} gives two children
    // with thresholds 0 and 5.
    AnimationMotion motion(const JsonReader& j, size_t depth = 0) const {
        AnimationMotion m;
        if (j.json().is_string()) {
            auto clip = lib.clips.find(j.json().get<std::string>());
            // This relies on failHere() not returning, as the end iterator would be dereferenced
            // next.
            if (clip == lib.clips.end()) j.failHere("no clip \"" + j.json().get<std::string>() + "\"");
            m.clip = clip->second;
            return m;
        }
        // Bounds the recursion on nested input. The outermost blend has depth 0, so maxBlendDepth
        // blends may nest; a clip is accepted at the innermost level because strings are handled
        // before this test.
        if (depth >= AnimationLimits::maxBlendDepth)
            j.failHere("blends nest deeper than " + std::to_string(AnimationLimits::maxBlendDepth));
        m.parameter = parameter(j, "blend", j.text("blend"));
        if (c.parameters[static_cast<size_t>(m.parameter)].type == Type::Bool) j.fail("blend", "cannot blend by a bool");
        const JsonReader children = j.child("children");
        const size_t count = children.size(AnimationLimits::maxChildren);
        if (count == 0) children.failHere("expected at least one [threshold, motion]");
        for (size_t i = 0; i < count; ++i) {
            const JsonReader pair = children.element(i);
            if (!pair.json().is_array() || pair.json().size() != 2) pair.failHere("expected [threshold, motion]");
            AnimationMotion::Child child;
            child.threshold = pair.element(0).asNumber(AnimationLimits::parameterValue);
            // Each threshold must be strictly above the one before, so no two neighbours have a
            // zero gap between them. Written as a negated "greater", the test also turns away a
            // NaN.
            if (i > 0 && !(child.threshold > m.children.back().threshold))
                pair.element(0).failHere("thresholds must rise");
            child.motion = motion(pair.element(1), depth + 1);
            m.children.push_back(std::move(child));
        }
        return m;
    }

    // The form depends on the parameter's type: {"Grounded": false} becomes IfNot, while {"Speed":
    // [">", 5]} becomes Greater with threshold 5.
    AnimatorCondition condition(const JsonReader& j) const {
        const std::vector<std::string> names = j.keys();
        if (names.size() != 1) j.failHere("expected one parameter and its test");
        AnimatorCondition cond;
        cond.parameter = parameter(j, names[0], names[0]);
        const JsonReader test = j.child(names[0]);
        if (c.parameters[static_cast<size_t>(cond.parameter)].type == Type::Bool) {
            cond.mode = j.boolean(names[0]) ? Mode::If : Mode::IfNot;
            return cond;
        }
        // The shape is checked before the operator is taken out, since get<std::string>() throws
        // on a value that is not a string.
        if (!test.json().is_array() || test.json().size() != 2 || !test.json()[0].is_string()) test.failHere("expected [\">\" | \"<\" | \"==\" | \"!=\", value]");
        const std::string op = test.json()[0].get<std::string>();
        // An unknown operator falls through to NotEqual here and is refused on the next line, so
        // the two lines belong together.
        cond.mode = op == ">" ? Mode::Greater : op == "<" ? Mode::Less : op == "==" ? Mode::Equals : Mode::NotEqual;
        if (op != ">" && op != "<" && op != "==" && op != "!=") test.element(0).failHere("unknown test \"" + op + "\"");
        cond.threshold = test.element(1).asNumber(AnimationLimits::parameterValue);
        return cond;
    }

    AnimatorTransition transition(const JsonReader& j) const {
        AnimatorTransition t;
        // The reserved name is tested before the state lookup, so a state called "Any State" could
        // never be the source of a transition. As a target it is looked up like any other name.
        t.from = j.text("from") == kAnyState ? AnimatorTransition::kAnyState : state(j, "from");
        t.to = state(j, "to");
        t.duration = j.number("duration", 0.0f, AnimationLimits::duration);
        if (j.has("exitTime")) t.exitTime = j.number("exitTime", AnimationLimits::exitTime);
        if (j.has("when")) {
            const JsonReader when = j.child("when");
            const size_t count = when.size(AnimationLimits::maxConditions);
            for (size_t i = 0; i < count; ++i) t.conditions.push_back(condition(when.element(i)));
        }
        // One of the two is enough: conditions alone, an exit time alone, or both. An empty "when"
        // list counts as no condition.
        if (t.conditions.empty() && !t.exitTime) j.failHere("a transition needs a condition or an exit time");
        return t;
    }
};

std::shared_ptr<const AnimatorController> readController(const JsonReader& j, const std::string& name,
                                                          const AnimationLibrary& lib) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    if (j.has("parameters")) {
        const JsonReader params = j.child("parameters");
        if (params.keys().size() > AnimationLimits::maxParameters)
            params.failHere("more than " + std::to_string(AnimationLimits::maxParameters) + " parameters");
        // The order of this list fixes the indices that motions and conditions store.
        for (const std::string& p : params.keys()) c->parameters.push_back(readParameter(params, p));
    }
    const JsonReader states = j.child("states");
    const std::vector<std::string> names = states.keys();
    if (names.empty()) states.failHere("expected at least one state");
    if (names.size() > AnimationLimits::maxStates)
        states.failHere("more than " + std::to_string(AnimationLimits::maxStates) + " states");
    // All states are created by name before any is filled in. The second loop can then hold a
    // reference into the vector while it no longer grows, and index i means the same state in both
    // loops.
    for (const std::string& s : names) {
        AnimatorState st;
        st.name = s;
        c->states.push_back(std::move(st));
    }
    const ControllerReader reader{lib, *c};
    for (size_t i = 0; i < names.size(); ++i) {
        const JsonReader s = states.child(names[i]);
        AnimatorState& st = c->states[i];
        if (s.has("motion")) st.motion = reader.motion(s.child("motion"));
        st.speed = s.number("speed", 1.0f, AnimationLimits::stateSpeed);
    }
    // Resolved only now because the lookup needs the state names; a default that names no state is
    // an error.
    c->defaultState = reader.state(j, "default");
    if (j.has("transitions")) {
        const JsonReader list = j.child("transitions");
        const size_t count = list.size(AnimationLimits::maxTransitions);
        for (size_t i = 0; i < count; ++i) c->transitions.push_back(reader.transition(list.element(i)));
    }
    return c;
}

AnimationLibrary readLibrary(const JsonReader& root) {
    if (!root.json().is_object()) root.failHere("expected an object");
    AnimationLibrary lib;
    if (root.has("clips")) {
        const JsonReader clips = root.child("clips");
        if (clips.keys().size() > AnimationLimits::maxClips)
            clips.failHere("more than " + std::to_string(AnimationLimits::maxClips) + " clips");
        // Clips must be complete before the controllers below, whose motions look them up in
        // `lib`. Both sections are optional, so an empty object gives an empty library, but a
        // motion naming a clip then fails.
        for (const std::string& name : clips.keys()) lib.clips[name] = readClip(clips.child(name), name);
    }
    if (root.has("controllers")) {
        const JsonReader list = root.child("controllers");
        if (list.keys().size() > AnimationLimits::maxControllers)
            list.failHere("more than " + std::to_string(AnimationLimits::maxControllers) + " controllers");
        for (const std::string& name : list.keys()) lib.controllers[name] = readController(list.child(name), name, lib);
    }
    return lib;
}

} // namespace

// An unknown name gives null. The returned pointer shares ownership, so a controller in use
// survives the library it came from.
std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view name) const {
    auto it = controllers.find(std::string(name));
    return it == controllers.end() ? nullptr : it->second;
}

LoadResult<AnimationLibrary> AnimationLibrary::parse(const nlohmann::json& doc, const std::string& file) {
    // Both entry points pass the same readLibrary(), so a document already in memory and one
    // loaded from a path meet the same checks.
    return readDocument<AnimationLibrary>(doc, file, readLibrary);
}

LoadResult<AnimationLibrary> AnimationLibrary::loadFile(const std::string& path) {
    return loadDocument<AnimationLibrary>(path, readLibrary);
}

} // namespace skid
