#pragma once
// One ad of a desktop network as the network holds it: asked for, loading for the behaviour's
// loadSeconds, then ready (or, for an absent network, failed), and used up by showing it on
// the shared DesktopAdScreen. The four desktop networks are made of these.
#include <functional>
#include <string>

#include "platform/services/DesktopAdScreen.h"
#include "platform/services/DesktopAdSettings.h"

namespace skid {

class DesktopAdSlot {
public:
    enum class LoadEvent { None, Loaded, Failed };

    DesktopAdSlot(const DesktopAdBehaviour& behaviour, DesktopAdScreen& screen, std::string network, bool rewarded)
        : behaviour_(behaviour), screen_(screen), network_(std::move(network)), rewarded_(rewarded) {}

    // Starts loading; a load under way starts again, a loaded ad is kept.
    void load();
    // Drops the loaded ad, or the load under way.
    void discard() { ready_ = loading_ = false; }
    bool ready() const { return ready_; }
    bool loading() const { return loading_; }
    // Shows the loaded ad and uses it up; without one the screen answers Failed. Throws
    // std::runtime_error, showing nothing, when the behaviour's outcome is Throws.
    void show(std::function<void(DesktopAdEnd)> ended);
    // Advances a load by real time; says when one finished in this call.
    LoadEvent tick(float realDt);

    const DesktopAdBehaviour& behaviour() const { return behaviour_; }

private:
    const DesktopAdBehaviour& behaviour_;
    DesktopAdScreen& screen_;
    std::string network_;
    bool rewarded_;
    bool loading_ = false;
    bool ready_ = false;
    float left_ = 0.0f;
};

} // namespace skid
