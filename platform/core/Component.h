#pragma once
// Base of everything attached to a GameObject: platform parts (bodies, colliders, lights,
// widgets) and the game's behaviours. Every hook is optional.
//
// Lifecycle, driven by the engine:
//   onCreated   once, when the object is first active (after the code that built it has
//               filled in the fields: creation is processed at the engine's next flush point);
//   onEnable    each time the component becomes active and enabled;
//   onStart     once, before its first per-frame or fixed-step call ("first run");
//   fixedUpdate / update / lateUpdate while active and enabled;
//   onDisable   each time it stops being active and enabled: its timed sequences and
//               delayed calls are stopped;
//   onDestroy   once, when the object is destroyed (only if onCreated ran).
// Reactivating repeats neither onCreated nor onStart.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Task.h"

namespace skid {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

using SequenceId = int;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Active in the hierarchy, enabled, and created.
    bool isActiveAndEnabled() const;

    // Timed sequences and delayed calls, owned by this component.
    SequenceId startSequence(Task task);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    bool sequenceRunning(SequenceId id) const;
    void invoke(std::function<void()> fn, float seconds);
    void cancelInvokes();
    bool invokePending() const { return !invokes_.empty(); }

    // Writes one line to the engine's log.
    void log(std::string_view text) const;

protected:
    virtual void onCreated() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // The base versions of the three loop hooks note that the component does not override
    // them, so the loop stops calling them: a scene holds thousands of components (colliders,
    // meshes, path nodes) and only a few dozen do per-frame work. Overrides never call these.
    virtual void fixedUpdate() { markHookUnused(kFixedHook); }
    virtual void update() { markHookUnused(kUpdateHook); }
    virtual void lateUpdate() { markHookUnused(kLateHook); }
    virtual void onDisable() {}
    virtual void onDestroy() {}

public:
    // Contact and application events (called by the physics and the app).
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*contact*/) {}
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onIK() {}

private:
    friend class GameObject;
    friend class Engine;

    struct Sequence {
        SequenceId id;
        Task task;
    };
    struct DelayedCall {
        double dueTime;
        int64_t dueFrame;
        std::function<void()> fn;
    };

    static constexpr uint8_t kFixedHook = 1, kUpdateHook = 2, kLateHook = 4;
    void markHookUnused(uint8_t hook);
    bool usesHook(uint8_t hook) const { return (unusedHooks_ & hook) == 0; }

    // Engine-side lifecycle helpers.
    void runCreated();
    void refreshEnabledState();
    void runDestroy();
    void runDue(double now, int64_t frame);
    bool wantsFrameCalls() const { return started_ && isActiveAndEnabled(); }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable ran without a matching onDisable
    bool destroyed_ = false;
    bool ownsTimers_ = false;  // listed with the engine as an owner of sequences or delayed calls
    uint8_t unusedHooks_ = 0;
    std::vector<Sequence> sequences_;
    std::vector<DelayedCall> invokes_;
    SequenceId nextSequenceId_ = 1;
};

} // namespace skid
