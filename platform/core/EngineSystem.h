#pragma once
// A subsystem that the loop drives (input, physics, audio, rendering, UI). The app adds the
// ones it wants to the engine; headless tests leave out what they do not need.
namespace skid {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of a frame, before any fixed step: read device events.
    virtual void beginFrame(Engine&, float /*realDt*/) {}
    // One fixed step, after every behaviour's fixed-step work.
    virtual void fixedStep(Engine&, float /*dt*/) {}
    // After late per-frame work: draw, mix, present.
    virtual void endFrame(Engine&) {}
    // A scene load has just removed the old scene's objects.
    virtual void sceneUnloaded(Engine&) {}
};

} // namespace skid
