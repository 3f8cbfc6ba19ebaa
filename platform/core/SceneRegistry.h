#pragma once
// Scenes are registered by name with a builder from content/. A builder queues build steps;
// an immediate load runs them all at once, an asynchronous one runs one step per frame and
// reports progress.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skid {

class Engine;

class SceneBuild {
public:
    explicit SceneBuild(Engine& engine) : engine_(engine) {}
    Engine& engine() const { return engine_; }
    // Queues one piece of the build (a track, the bikes, the UI ...).
    void step(std::function<void()> fn) { steps_.push_back(std::move(fn)); }

private:
    friend class Engine;
    Engine& engine_;
    std::vector<std::function<void()>> steps_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

// Progress of an asynchronous load, shared between the engine and whoever asked for it.
struct SceneLoadProgress {
    std::string scene;
    float progress = 0.0f;  // 0 ... 1
    bool done = false;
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
