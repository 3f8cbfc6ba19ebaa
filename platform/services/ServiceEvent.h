#pragma once
// An event of an outside service (an ad closed, a reward earned, a load failed) that game code
// listens to. subscribe() returns a Subscription: the handler is called until the subscription
// is dropped, so a listener that goes away with its scene takes its handler with it, and a
// scene that is loaded again brings one handler, not a second one.
//
// Sending is safe against whatever a handler does meanwhile: subscribe, drop its own or
// another's subscription, or destroy the object that owns the event (an interstitial whose
// closed handler asks for a new interstitial). A handler dropped by an earlier one in the
// same send is not called.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace skid {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }
    bool active() const { return cancel_ != nullptr; }

private:
    std::function<void()> cancel_;
};

template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    ServiceEvent() : state_(std::make_shared<State>()) {}
    ServiceEvent(const ServiceEvent&) = delete;
    ServiceEvent& operator=(const ServiceEvent&) = delete;

    [[nodiscard]] Subscription subscribe(Handler handler) {
        const int id = state_->nextId++;
        state_->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) std::erase_if(state->entries, [id](const Entry& e) { return e.id == id; });
        });
    }

    void emit(Args... args) const {
        // Both copies outlive whatever the handlers remove: the list, and each handler while
        // it runs.
        const std::shared_ptr<State> state = state_;
        const std::vector<Entry> now = state->entries;
        for (const Entry& e : now)
            if (state->holds(e.id)) (*e.handler)(args...);
    }

    size_t listeners() const { return state_->entries.size(); }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> handler;
    };
    struct State {
        std::vector<Entry> entries;
        int nextId = 1;
        bool holds(int id) const {
            return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        }
    };
    std::shared_ptr<State> state_;
};

} // namespace skid
