/*
 * Runs one component's lifecycle hooks and its timed work. State changes pass through
 * refreshEnabledState, which compares the present state with enableNotified_ so that onEnable and
 * onDisable alternate. Sequences and delayed calls start only while the component is active. The
 * first one lists the component with the engine, whose frame loop then calls runDue until both
 * vectors are empty. Bodies and callbacks may change those vectors while they run, so the code
 * here holds ids or moved-out values across such calls.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace skid {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && created_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    refreshEnabledState();
}

void Component::runCreated() {
    if (created_ || destroyed_) return;
    // Set before the hook, so that onCreated can already start sequences and delayed calls if the
    // component is enabled and its object active.
    created_ = true;
    onCreated();
}

// Each unused hook costs one call: a component overriding only update ends with bits 1 | 4 = 5.
// The structure change makes the engine rebuild its phase lists without it.
void Component::markHookUnused(uint8_t hook) {
    unusedHooks_ |= hook;
    owner_->engine().structureChanged();
}

// Brings onEnable/onDisable in line with the current active-and-enabled state.
void Component::refreshEnabledState() {
    const bool shouldBe = isActiveAndEnabled();
    if (shouldBe && !enableNotified_) {
        // Set before the hook, so that a setEnabled(false) inside onEnable finds it and runs the
        // matching onDisable.
        enableNotified_ = true;
        if (!started_) owner_->engine().startsPending_ = true;
        onEnable();
    } else if (!shouldBe && enableNotified_) {
        enableNotified_ = false;
        stopAllSequences();
        cancelInvokes();
        onDisable();
    }
}

void Component::runDestroy() {
    if (destroyed_) return;
    if (enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
    // Cleared after onDisable, so timers started by that hook go too.
    stopAllSequences();
    cancelInvokes();
    const bool wasCreated = created_;
    destroyed_ = true;
    owner_->engine().structureChanged();
    // The engine keeps raw pointers to timer owners, so this one must leave the list before its
    // memory is released.
    if (ownsTimers_) owner_->engine().forgetTimerOwner(*this);
    if (wasCreated) onDestroy();
}

// Returns 0 when nothing was started; real ids count up from 1.
SequenceId Component::startSequence(Task task) {
    if (!task.valid() || !isActiveAndEnabled()) return 0;
    task.setClock(engine().sequenceClock());
    engine().rememberTimerOwner(*this);
    const SequenceId id = nextSequenceId_++;
    sequences_.push_back(Sequence{id, std::move(task)});
    // Run the body up to its first co_await now. Look the task up again afterwards: the
    // body may have started more sequences (moving the vector) or stopped this one.
    auto find = [&]() -> Sequence* {
        for (auto& s : sequences_)
            if (s.id == id) return &s;
        return nullptr;
    };
    if (Sequence* s = find()) {
        // The local keeps the task alive while its body runs, even if the body stops its own
        // sequence; it is then dropped on return.
        Task local = std::move(s->task);
        local.resume();
        if (Sequence* again = find()) {
            if (local.done()) sequences_.erase(sequences_.begin() + (again - sequences_.data()));
            else again->task = std::move(local);
        }
    }
    return id;
}

void Component::stopSequence(SequenceId id) {
    std::erase_if(sequences_, [id](const Sequence& s) { return s.id == id; });
}

void Component::stopAllSequences() { sequences_.clear(); }

bool Component::sequenceRunning(SequenceId id) const {
    return std::any_of(sequences_.begin(), sequences_.end(), [id](const Sequence& s) { return s.id == id; });
}

void Component::invoke(std::function<void()> fn, float seconds) {
    if (!isActiveAndEnabled()) return;
    const Time& t = engine().time();
    engine().rememberTimerOwner(*this);
    // At time 10.0 in frame 50, a delay of 0 gives dueTime 10.0 and dueFrame 51, so the call never
    // runs in the frame that requested it.
    invokes_.push_back(DelayedCall{t.time + static_cast<double>(seconds), t.frameCount + 1, std::move(fn)});
}

void Component::cancelInvokes() { invokes_.clear(); }

void Component::runDue(double now, int64_t frame) {
    // Sequences: resume each due one once. Resuming may start or stop others, so work on
    // ids rather than positions.
    if (!sequences_.empty()) {
        std::vector<SequenceId> due;
        for (const auto& s : sequences_)
            if (s.task.valid() && s.task.due(now, frame)) due.push_back(s.id);
        for (SequenceId id : due) {
            auto it = std::find_if(sequences_.begin(), sequences_.end(), [id](const Sequence& s) { return s.id == id; });
            if (it == sequences_.end()) continue;
            Task local = std::move(it->task);
            local.resume();
            if (!isActiveAndEnabled()) return;  // the body deactivated its owner
            it = std::find_if(sequences_.begin(), sequences_.end(), [id](const Sequence& s) { return s.id == id; });
            if (it == sequences_.end()) continue;
            if (local.done()) sequences_.erase(it);
            else it->task = std::move(local);
        }
    }
    if (!invokes_.empty()) {
        // Due calls are moved out first, because a callback may itself call invoke or
        // cancelInvokes and change invokes_.
        std::vector<std::function<void()>> ready;
        for (auto it = invokes_.begin(); it != invokes_.end();) {
            if (now >= it->dueTime && frame >= it->dueFrame) {
                ready.push_back(std::move(it->fn));
                it = invokes_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& fn : ready) {
            if (!isActiveAndEnabled()) return;
            fn();
        }
    }
}

void Component::log(std::string_view text) const { engine().log().info(text); }

} // namespace skid
