#pragma once
// The one object everything hangs off: scene objects, the loop, time, the log, the scene
// registry and the subsystems (input, physics, audio, rendering, UI) that the app wires in.
// There is no global state: several engines can run one after another in one process.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/Time.h"

namespace skid {

// A template for objects made at run time: builds the object (and its children) and returns it.
using Prefab = std::function<GameObject&(Engine&)>;

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Log& log() { return log_; }
    const Time& time() const { return time_; }
    void setTimeScale(float scale);
    float timeScale() const { return time_.timeScale; }
    // For tests and special modes; the loop keeps the 0.02 s step unless told otherwise.
    void setFixedDeltaTime(float dt);

    // ---- Objects
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Removed at the end of the current frame (children too); onDisable/onDestroy run then.
    void destroy(GameObject& object);
    // Kept across scene loads (the object must be a root).
    void keepAcrossLoads(GameObject& object);
    // Runs pending creation (onCreated/onEnable) of objects built since the last flush.
    // The loop calls it between phases; builders and tests may call it too.
    void flushLifecycle();

    // Queries over the live scene, in creation order. Inactive objects only when asked.
    GameObject* find(std::string_view name, bool includeInactive = false) const;
    std::vector<GameObject*> findAllNamed(std::string_view name, bool includeInactive = false) const;
    std::vector<GameObject*> findWithTag(std::string_view tag, bool includeInactive = false) const;
    // Answers come from a cache that is rebuilt only after objects or components were
    // added, removed, activated or deactivated, so per-frame queries stay cheap.
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        const std::vector<void*>& items = query<T>(includeInactive);
        return items.empty() ? nullptr : static_cast<T*>(items.front());
    }
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        const std::vector<void*>& items = query<T>(includeInactive);
        std::vector<T*> out;
        out.reserve(items.size());
        for (void* p : items) out.push_back(static_cast<T*>(p));
        return out;
    }
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }

    // ---- Subsystems, in the order the loop should drive them.
    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systemIndex_[std::type_index(typeid(T))] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* system() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Registers an already made system under its own type and an interface type.
    template <class Interface, class T>
    T& addSystemAs(std::unique_ptr<T> s) {
        T& ref = *s;
        systemIndex_[std::type_index(typeid(T))] = s.get();
        systemIndex_[std::type_index(typeid(Interface))] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }

    // ---- The loop
    // One rendered frame of realDt seconds (clamped to maxFrameDelta).
    void frame(float realDt);
    // Convenience for tests and headless runs: n frames of dt each.
    void run(int frames, float dt = 1.0f / 60.0f);

    // ---- Scenes
    SceneRegistry& scenes() { return scenes_; }
    // Replaces every non-surviving object by the named scene. Called inside a frame, the
    // load happens at the end of that frame. Returns false for an unknown scene and for a
    // build that refused its data (then only the surviving objects are left).
    bool loadScene(const std::string& name);
    // An asynchronous build that refuses its data leaves the old scene as it was.
    std::shared_ptr<const SceneLoadProgress> loadSceneAsync(const std::string& name);
    const std::string& currentScene() const { return currentScene_; }
    // Why the last scene build stopped, until the next build: the app ends the run on it.
    const std::optional<DataError>& sceneRefusal() const { return sceneRefusal_; }

    // ---- Application
    void setAppPaused(bool paused);
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Changes whenever objects or components come or go, move in the hierarchy or change
    // activity: whoever caches a walk of the hierarchy compares it.
    std::uint64_t structureVersion() const { return structureVersion_; }

    // The sequence clock for a task started by a component of this engine.
    SequenceClock sequenceClock() const { return SequenceClock{&time_.time, &time_.frameCount}; }

private:
    friend class GameObject;
    friend class Component;

    // Every component of type T of the visible objects, in creation order, as T* in void*.
    template <class T>
    const std::vector<void*>& query(bool includeInactive) const {
        QueryCache& cache = queryCache_[QueryKey{std::type_index(typeid(T)), includeInactive}];
        if (cache.version != structureVersion_) {
            cache.items.clear();
            for (const auto& o : objects_) {
                if (!visible(*o, includeInactive)) continue;
                for (const auto& c : o->components_)
                    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) cache.items.push_back(t);
            }
            cache.version = structureVersion_;
        }
        return cache.items;
    }
    // Objects or components came, went or changed activity: cached query answers are stale.
    void structureChanged() { ++structureVersion_; }

    bool visible(const GameObject& o, bool includeInactive) const {
        return !o.destroyed_ && !o.staged_ && o.constructed_ && (includeInactive || o.activeInHierarchy_);
    }
    template <class Fn>
    void forEachLiveComponent(Fn&& fn);
    // One loop phase (fixed step, per frame, late) over the components that use its hook.
    template <class Fn>
    void runPhase(int phase, Fn&& fn);
    void refreshPhaseLists();
    void rememberTimerOwner(Component& c);
    void forgetTimerOwner(Component& c);
    void runFixedSteps();
    void runStarts();
    void runSequences();
    void collectDestroyed();
    bool buildScene(const std::string& name);
    void advanceAsyncLoad();
    void finishLoad();
    void refuseAsyncLoad();
    void unloadOldScene();
    void noteRefusal(const std::string& scene, const DataError& why);

    Log log_;
    Time time_;
    SceneRegistry scenes_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
    double fixedBase_ = 0.0;          // fixed time at the last change of the step length
    int64_t stepsSinceBase_ = 0;
    bool inFrame_ = false;
    bool building_ = false;  // a scene builder is running
    int flushDepth_ = 0;
    bool pendingDestroy_ = false;
    bool quitRequested_ = false;
    std::string currentScene_;
    std::string pendingLoad_;
    std::optional<DataError> sceneRefusal_;

    struct AsyncLoad {
        std::shared_ptr<SceneLoadProgress> progress;
        std::unique_ptr<SceneBuild> build;
        size_t nextStep = 0;
        bool started = false;
    };
    std::unique_ptr<AsyncLoad> async_;

    struct QueryKey {
        std::type_index type;
        bool includeInactive;
        bool operator==(const QueryKey&) const = default;
    };
    struct QueryKeyHash {
        size_t operator()(const QueryKey& k) const { return k.type.hash_code() * 2 + (k.includeInactive ? 1 : 0); }
    };
    struct QueryCache {
        uint64_t version = ~uint64_t{0};
        std::vector<void*> items;
    };
    uint64_t structureVersion_ = 0;
    // Components that use each loop hook, in creation order; rebuilt after structure changes.
    std::vector<Component*> phaseLists_[3];
    uint64_t phaseVersion_ = ~uint64_t{0};
    bool startsPending_ = false;                // some component still waits for onStart
    std::vector<Component*> timerOwners_;       // components with sequences or delayed calls
    std::vector<GameObject*> unconstructed_;    // created, waiting for the next flush
    mutable std::unordered_map<QueryKey, QueryCache, QueryKeyHash> queryCache_;
};

} // namespace skid
