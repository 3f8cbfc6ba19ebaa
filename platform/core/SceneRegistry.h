#pragma once
// Scenes are registered by name with a builder from content/. A builder queues build steps;
// an immediate load runs them all at once, an asynchronous one runs one step per frame and
// reports progress. A step that meets data it cannot use refuses the build: nothing of the
// scene is left standing, and the engine keeps the reason for the app (Engine::sceneRefusal).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DataError.h"

namespace skid {

class Engine;

class SceneBuild {
public:
    explicit SceneBuild(Engine& engine) : engine_(engine) {}
    Engine& engine() const { return engine_; }
    // Queues one piece of the build (a track, the bikes, the UI ...).
    void step(std::function<void()> fn) { steps_.push_back(std::move(fn)); }
    // Stops the build with the file, field and reason: the steps after this one do not run
    // and what was built so far goes. The first refusal is the one kept.
    void refuse(DataError why) {
        if (!refusal_) refusal_ = std::move(why);
    }
    bool refused() const { return refusal_.has_value(); }

private:
    friend class Engine;
    Engine& engine_;
    std::vector<std::function<void()>> steps_;
    std::optional<DataError> refusal_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

// Progress of an asynchronous load, shared between the engine and whoever asked for it.
struct SceneLoadProgress {
    std::string scene;
    float progress = 0.0f;  // 0 ... 1
    bool done = false;
    std::optional<DataError> refusal;  // set (with done) when the build refused its data
};

class SceneRegistry {
public:
    void add(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }
    bool has(const std::string& name) const { return builders_.count(name) != 0; }
    const SceneBuilder* get(const std::string& name) const {
        auto it = builders_.find(name);
        return it == builders_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [n, b] : builders_) out.push_back(n);
        return out;
    }

private:
    std::map<std::string, SceneBuilder> builders_;
};

} // namespace skid
