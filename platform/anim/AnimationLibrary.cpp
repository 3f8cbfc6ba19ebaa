#include "platform/anim/AnimationLibrary.h"

#include <fstream>

#include "platform/core/JsonReader.h"

namespace skid {

namespace {

constexpr std::string_view kAnyState = "Any State";

using Type = AnimatorParameter::Type;
using Mode = AnimatorCondition::Mode;

// ---- Clips -------------------------------------------------------------------------------------

AnimationClip::Track& trackOf(AnimationClip& clip, const std::string& bone) {
    for (AnimationClip::Track& t : clip.tracks)
        if (t.bone == bone) return t;
    clip.tracks.push_back({bone, {}, {}, {}});
    return clip.tracks.back();
}

template <class Add>
void readBones(const JsonReader& key, std::string_view channel, Add add) {
    if (!key.has(channel)) return;
    const JsonReader bones = key.child(channel);
    for (const std::string& bone : bones.keys()) add(bone, bones.vec3(bone));
}

std::shared_ptr<const AnimationClip> readClip(const JsonReader& j, const std::string& name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = j.number("length");
    if (!(clip->length > 0.0f)) j.fail("length", "must be greater than 0");
    clip->loop = j.boolean("loop", true);
    const JsonReader keys = j.child("keys");
    if (keys.size() == 0) keys.failHere("expected at least one key");
    float last = 0.0f;
    for (size_t i = 0; i < keys.size(); ++i) {
        const JsonReader key = keys.element(i);
        const float time = key.number("time");
        if (time < 0.0f || time > clip->length) key.fail("time", "must be within 0 and the clip's length");
        if (i > 0 && time < last) key.fail("time", "keys must be in time order");
        last = time;
        readBones(key, "rotation", [&](const std::string& bone, const Vec3& deg) {
            trackOf(*clip, bone).rotation.push_back({time, euler(deg)});
        });
        readBones(key, "offset", [&](const std::string& bone, const Vec3& v) {
            trackOf(*clip, bone).offset.push_back({time, v});
        });
        readBones(key, "scale", [&](const std::string& bone, const Vec3& v) {
            if (!(v.x > 0.0f && v.y > 0.0f && v.z > 0.0f)) key.child("scale").fail(bone, "every factor must be greater than 0");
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
    const std::string type = j.json().is_string() ? j.json().get<std::string>() : j.text("type");
    if (type == "float") p.type = Type::Float;
    else if (type == "bool") p.type = Type::Bool;
    else if (type == "int") p.type = Type::Int;
    else list.fail(name, "the type must be float, bool or int");
    if (!j.json().is_object() || !j.has("default")) return p;
    if (p.type == Type::Bool) p.defaultValue = j.boolean("default") ? 1.0f : 0.0f;
    else if (p.type == Type::Int) p.defaultValue = static_cast<float>(j.integer("default"));
    else p.defaultValue = j.number("default");
    return p;
}

struct ControllerReader {
    const AnimationLibrary& lib;
    AnimatorController& c;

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

    AnimationMotion motion(const JsonReader& j) const {
        AnimationMotion m;
        if (j.json().is_string()) {
            auto clip = lib.clips.find(j.json().get<std::string>());
            if (clip == lib.clips.end()) j.failHere("no clip \"" + j.json().get<std::string>() + "\"");
            m.clip = clip->second;
            return m;
        }
        m.parameter = parameter(j, "blend", j.text("blend"));
        if (c.parameters[static_cast<size_t>(m.parameter)].type == Type::Bool) j.fail("blend", "cannot blend by a bool");
        const JsonReader children = j.child("children");
        if (children.size() == 0) children.failHere("expected at least one [threshold, motion]");
        for (size_t i = 0; i < children.size(); ++i) {
            const JsonReader pair = children.element(i);
            if (pair.size() != 2) pair.failHere("expected [threshold, motion]");
            AnimationMotion::Child child;
            child.threshold = pair.element(0).asNumber();
            if (i > 0 && !(child.threshold > m.children.back().threshold))
                pair.element(0).failHere("thresholds must rise");
            child.motion = motion(pair.element(1));
            m.children.push_back(std::move(child));
        }
        return m;
    }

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
        if (test.size() != 2 || !test.json()[0].is_string()) test.failHere("expected [\">\" | \"<\" | \"==\" | \"!=\", value]");
        const std::string op = test.json()[0].get<std::string>();
        cond.mode = op == ">" ? Mode::Greater : op == "<" ? Mode::Less : op == "==" ? Mode::Equals : Mode::NotEqual;
        if (op != ">" && op != "<" && op != "==" && op != "!=") test.element(0).failHere("unknown test \"" + op + "\"");
        cond.threshold = test.element(1).asNumber();
        return cond;
    }

    AnimatorTransition transition(const JsonReader& j) const {
        AnimatorTransition t;
        t.from = j.text("from") == kAnyState ? AnimatorTransition::kAnyState : state(j, "from");
        t.to = state(j, "to");
        t.duration = j.number("duration", 0.0f);
        if (t.duration < 0.0f) j.fail("duration", "must not be negative");
        if (j.has("exitTime")) {
            t.exitTime = j.number("exitTime");
            if (*t.exitTime < 0.0f) j.fail("exitTime", "must not be negative");
        }
        if (j.has("when")) {
            const JsonReader when = j.child("when");
            for (size_t i = 0; i < when.size(); ++i) t.conditions.push_back(condition(when.element(i)));
        }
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
        for (const std::string& p : params.keys()) c->parameters.push_back(readParameter(params, p));
    }
    const JsonReader states = j.child("states");
    const std::vector<std::string> names = states.keys();
    if (names.empty()) states.failHere("expected at least one state");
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
        st.speed = s.number("speed", 1.0f);
        if (!(st.speed > 0.0f)) s.fail("speed", "must be greater than 0");
    }
    c->defaultState = reader.state(j, "default");
    if (j.has("transitions")) {
        const JsonReader list = j.child("transitions");
        for (size_t i = 0; i < list.size(); ++i) c->transitions.push_back(reader.transition(list.element(i)));
    }
    return c;
}

} // namespace

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view name) const {
    auto it = controllers.find(std::string(name));
    return it == controllers.end() ? nullptr : it->second;
}

LoadResult<AnimationLibrary> AnimationLibrary::parse(const nlohmann::json& doc, const std::string& file) {
    try {
        const JsonReader root(doc, file);
        if (!doc.is_object()) root.failHere("expected an object");
        AnimationLibrary lib;
        if (root.has("clips")) {
            const JsonReader clips = root.child("clips");
            for (const std::string& name : clips.keys()) lib.clips[name] = readClip(clips.child(name), name);
        }
        if (root.has("controllers")) {
            const JsonReader list = root.child("controllers");
            for (const std::string& name : list.keys()) lib.controllers[name] = readController(list.child(name), name, lib);
        }
        return lib;
    } catch (const DataFileRefused& refused) {
        return refused.error;
    }
}

LoadResult<AnimationLibrary> AnimationLibrary::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return DataError{path, "", "cannot be opened"};
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return DataError{path, "", "not valid JSON"};
    return parse(doc, path);
}

} // namespace skid
