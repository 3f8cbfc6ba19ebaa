#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the engine's loop.
//
//   Task Blink::run() {
//       while (true) { light->on = !light->on; co_await wait(0.5f); }
//   }
//   ... startSequence(run());
//
// A sequence runs synchronously up to its first co_await when started; afterwards the engine
// resumes it after the per-frame work of the frame in which it becomes due. wait() counts
// scaled game time, so a sequence stands still at time scale 0. Destroying or deactivating
// the owner destroys the coroutine frame (no further code of it runs).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace skid {

struct SequenceClock {
    const double* scaledTime = nullptr;  // seconds of scaled game time
    const int64_t* frame = nullptr;      // rendered frame counter
};

struct WaitSeconds {
    float seconds;
};
struct NextFrame {};

inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }
inline NextFrame nextFrame() { return NextFrame{}; }

class Task {
public:
    struct promise_type {
        SequenceClock clock;
        double wakeTime = 0.0;     // resume when scaled time >= wakeTime
        int64_t wakeFrame = 0;     // ... and frame counter >= wakeFrame
        bool finished = false;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitSeconds w) {
            wakeTime = (clock.scaledTime ? *clock.scaledTime : 0.0) + static_cast<double>(w.seconds);
            // A wait of any length resumes no earlier than the next frame.
            wakeFrame = (clock.frame ? *clock.frame : 0) + 1;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wakeTime = clock.scaledTime ? *clock.scaledTime : 0.0;
            wakeFrame = (clock.frame ? *clock.frame : 0) + 1;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.promise().finished; }
    bool due(double now, int64_t frame) const {
        const auto& p = handle_.promise();
        return !p.finished && now >= p.wakeTime && frame >= p.wakeFrame;
    }
    void setClock(SequenceClock c) { handle_.promise().clock = c; }
    void resume() {
        if (handle_ && !handle_.promise().finished) handle_.resume();
    }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

} // namespace skid
