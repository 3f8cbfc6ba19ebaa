#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace skid {

Engine::Engine() = default;

Engine::~Engine() {
    // Tear down in reverse creation order so children and dependents go first; components
    // see onDisable/onDestroy while the systems they talk to still exist.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) (*it)->runDestroy();
    objects_.clear();
    systemIndex_.clear();
    while (!systems_.empty()) systems_.pop_back();
}

void Engine::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) scale = 0.0f;
    time_.timeScale = scale;
}

void Engine::setFixedDeltaTime(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    fixedBase_ = time_.fixedTime;
    stepsSinceBase_ = 0;
    time_.fixedDeltaTime = dt;
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    o.staged_ = async_ && async_->started;
    unconstructed_.push_back(&o);
    // Construction waits for the next flush, so fields set after addComponent are seen by
    // onCreated.
    if (parent) o.transform().setParent(parent, false);
    return o;
}

void Engine::destroy(GameObject& object) {
    if (object.destroyed_) return;
    object.runDestroy();
    pendingDestroy_ = true;
    // Memory is released only where nobody is walking the object list.
    if (!inFrame_ && flushDepth_ == 0 && !building_) collectDestroyed();
}

void Engine::keepAcrossLoads(GameObject& object) {
    object.transform().setParent(nullptr, true);
    object.survives_ = true;
}

void Engine::flushLifecycle() {
    ++flushDepth_;
    // Construction may create more objects; they join the list and wait for the next flush
    // only if this pass has already gone by them.
    for (size_t i = 0; i < unconstructed_.size(); ++i) {
        GameObject* o = unconstructed_[i];
        if (!o->constructed_ && !o->destroyed_ && !o->staged_) o->construct();
    }
    std::erase_if(unconstructed_, [](const GameObject* o) { return o->constructed_ || o->destroyed_; });
    --flushDepth_;
    if (!inFrame_ && flushDepth_ == 0 && !building_) collectDestroyed();
}

GameObject* Engine::find(std::string_view name, bool includeInactive) const {
    for (const auto& o : objects_)
        if (visible(*o, includeInactive) && o->name() == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findAllNamed(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (visible(*o, includeInactive) && o->name() == name) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::findWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (visible(*o, includeInactive) && o->compareTag(tag)) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::rootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->staged_ && !o->transform().parent()) out.push_back(o.get());
    return out;
}

template <class Fn>
void Engine::forEachLiveComponent(Fn&& fn) {
    // Index loops: hooks may create objects and components; those join next frame.
    const size_t objectCount = objects_.size();
    for (size_t i = 0; i < objectCount; ++i) {
        GameObject& o = *objects_[i];
        if (!o.activeInHierarchy_ || o.staged_) continue;
        const size_t n = o.components_.size();
        for (size_t k = 0; k < n; ++k) {
            Component& c = *o.components_[k];
            if (c.wantsFrameCalls()) fn(c);
            if (!o.activeInHierarchy_) break;
        }
    }
}

void Engine::refreshPhaseLists() {
    if (phaseVersion_ == structureVersion_) return;
    static constexpr uint8_t hooks[3] = {Component::kFixedHook, Component::kUpdateHook, Component::kLateHook};
    for (int p = 0; p < 3; ++p) {
        std::vector<Component*>& list = phaseLists_[p];
        list.clear();
        for (const auto& o : objects_) {
            if (!o->activeInHierarchy_ || o->staged_ || o->destroyed_) continue;
            for (const auto& c : o->components_)
                if (!c->destroyed_ && c->usesHook(hooks[p])) list.push_back(c.get());
        }
    }
    phaseVersion_ = structureVersion_;
}

template <class Fn>
void Engine::runPhase(int phase, Fn&& fn) {
    refreshPhaseLists();
    // The list stays as it is for the whole phase: objects made by a hook join next frame,
    // and destroyed ones are only marked until the frame ends.
    const std::vector<Component*>& list = phaseLists_[phase];
    for (size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        if (c.wantsFrameCalls()) fn(c);
    }
}

void Engine::rememberTimerOwner(Component& c) {
    if (c.ownsTimers_) return;
    c.ownsTimers_ = true;
    timerOwners_.push_back(&c);
}

void Engine::forgetTimerOwner(Component& c) {
    c.ownsTimers_ = false;
    std::erase(timerOwners_, &c);
}

void Engine::runFixedSteps() {
    const double dt = time_.fixedDeltaTime;
    // Steps are counted against the accumulated scaled time, so no rounding builds up.
    while (fixedBase_ + static_cast<double>(stepsSinceBase_ + 1) * dt <= time_.time + 1e-9) {
        ++stepsSinceBase_;
        ++time_.fixedStepCount;
        time_.fixedTime = fixedBase_ + static_cast<double>(stepsSinceBase_) * dt;
        time_.inFixedStep = true;
        runPhase(0, [](Component& c) { c.fixedUpdate(); });
        flushLifecycle();
        for (auto& s : systems_) s->fixedStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        flushLifecycle();
    }
}

void Engine::runStarts() {
    if (!startsPending_) return;
    startsPending_ = false;
    const size_t objectCount = objects_.size();
    for (size_t i = 0; i < objectCount; ++i) {
        GameObject& o = *objects_[i];
        if (!o.activeInHierarchy_ || o.staged_) continue;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            if (!c.started_ && c.isActiveAndEnabled()) {
                c.started_ = true;
                c.onStart();
            }
            if (!o.activeInHierarchy_) break;
        }
    }
}

void Engine::runSequences() {
    const double now = time_.time;
    const int64_t frameNo = time_.frameCount;
    // A copy: a resumed sequence may start timers on other components.
    const std::vector<Component*> owners = timerOwners_;
    for (Component* c : owners) {
        if (c->destroyed_ || !c->isActiveAndEnabled()) continue;
        c->runDue(now, frameNo);
    }
    std::erase_if(timerOwners_, [](Component* c) {
        const bool idle = c->sequences_.empty() && c->invokes_.empty();
        if (idle) c->ownsTimers_ = false;
        return idle;
    });
}

void Engine::collectDestroyed() {
    if (!pendingDestroy_) return;
    pendingDestroy_ = false;
    structureChanged();
    std::erase_if(unconstructed_, [](const GameObject* o) { return o->destroyed_; });
    for (auto& o : objects_) {
        std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

void Engine::frame(float realDt) {
    if (!std::isfinite(realDt) || realDt < 0.0f) realDt = 0.0f;
    realDt = std::min(realDt, time_.maxFrameDelta);
    inFrame_ = true;
    ++time_.frameCount;
    time_.unscaledDelta = realDt;
    time_.frameDelta = realDt * time_.timeScale;
    time_.realTime += realDt;
    time_.time += static_cast<double>(time_.frameDelta);

    flushLifecycle();
    for (auto& s : systems_) s->beginFrame(*this, realDt);
    runFixedSteps();
    runStarts();
    runPhase(1, [](Component& c) { c.update(); });
    flushLifecycle();
    runSequences();
    flushLifecycle();
    runPhase(2, [](Component& c) { c.lateUpdate(); });
    flushLifecycle();
    collectDestroyed();
    for (auto& s : systems_) s->endFrame(*this);
    inFrame_ = false;

    if (async_) advanceAsyncLoad();
    if (!pendingLoad_.empty()) {
        std::string name = std::exchange(pendingLoad_, {});
        buildScene(name);
    }
}

void Engine::run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) frame(dt);
}

bool Engine::loadScene(const std::string& name) {
    if (!scenes_.has(name)) {
        log_.error("Unknown scene \"" + name + "\"");
        return false;
    }
    if (!inFrame_) return buildScene(name);
    pendingLoad_ = name;
    return true;
}

namespace {
// A scene that goes leaves its memory free in malloc's lists, resident and scattered among
// what stays, so that the resident set grew a little with every trip to a race and back:
// the free pages go back to the system, and each scene starts from what the survivors hold.
void returnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

void Engine::unloadOldScene() {
    bool destroyed = false;
    for (auto& o : objects_)
        if (!o->survives_ && !o->staged_ && !o->transform().parent()) {
            o->runDestroy();
            destroyed = true;
        }
    // Children of surviving roots survive with them; orphaned children of destroyed roots
    // were destroyed above through their root.
    pendingDestroy_ = true;
    collectDestroyed();
    for (auto& s : systems_) s->sceneUnloaded(*this);
    if (destroyed) returnFreePages();
}

void Engine::noteRefusal(const std::string& scene, const DataError& why) {
    log_.error("Scene \"" + scene + "\" refused its data: " + why.message());
    sceneRefusal_ = why;
}

bool Engine::buildScene(const std::string& name) {
    const SceneBuilder* builder = scenes_.get(name);
    if (!builder) return false;
    unloadOldScene();
    currentScene_ = name;
    time_.levelLoadTime = time_.time;
    sceneRefusal_.reset();
    SceneBuild build(*this);
    building_ = true;
    (*builder)(build);
    for (size_t i = 0; i < build.steps_.size() && !build.refused(); ++i) build.steps_[i]();
    building_ = false;
    if (build.refused()) {
        // Half a scene would run on as if all were well: only the survivors stay.
        unloadOldScene();
        noteRefusal(name, *build.refusal_);
        return false;
    }
    flushLifecycle();
    return true;
}

std::shared_ptr<const SceneLoadProgress> Engine::loadSceneAsync(const std::string& name) {
    auto progress = std::make_shared<SceneLoadProgress>();
    progress->scene = name;
    if (!scenes_.has(name)) {
        log_.error("Unknown scene \"" + name + "\"");
        progress->done = true;
        return progress;
    }
    sceneRefusal_.reset();
    async_ = std::make_unique<AsyncLoad>();
    async_->progress = progress;
    return progress;
}

// One build step per frame; the new objects stay staged (invisible to the loop and to
// queries) until the last step, when the old scene goes and they come alive together.
void Engine::advanceAsyncLoad() {
    AsyncLoad& a = *async_;
    if (!a.started) {
        a.started = true;
        a.build = std::make_unique<SceneBuild>(*this);
        const SceneBuilder* builder = scenes_.get(a.progress->scene);
        building_ = true;
        (*builder)(*a.build);
        building_ = false;
    } else if (a.nextStep < a.build->steps_.size()) {
        building_ = true;
        a.build->steps_[a.nextStep++]();
        building_ = false;
    }
    if (a.build->refused()) {
        refuseAsyncLoad();
        return;
    }
    const size_t total = a.build->steps_.size();
    a.progress->progress = total == 0 ? 0.9f : 0.9f * static_cast<float>(a.nextStep) / static_cast<float>(total);
    if (a.nextStep >= total) finishLoad();
}

// The staged objects go; the scene the player is in stays as it was.
void Engine::refuseAsyncLoad() {
    std::shared_ptr<SceneLoadProgress> progress = async_->progress;
    const DataError why = *async_->build->refusal_;
    async_.reset();
    for (auto& o : objects_)
        if (o->staged_ && !o->transform().parent()) o->runDestroy();
    pendingDestroy_ = true;
    collectDestroyed();
    noteRefusal(progress->scene, why);
    progress->refusal = why;
    progress->done = true;
}

void Engine::finishLoad() {
    std::shared_ptr<SceneLoadProgress> progress = async_->progress;
    async_.reset();
    unloadOldScene();
    currentScene_ = progress->scene;
    time_.levelLoadTime = time_.time;
    for (auto& o : objects_) o->staged_ = false;
    structureChanged();
    flushLifecycle();
    progress->progress = 1.0f;
    progress->done = true;
}

void Engine::setAppPaused(bool paused) {
    forEachLiveComponent([paused](Component& c) { c.onAppPause(paused); });
}

} // namespace skid
