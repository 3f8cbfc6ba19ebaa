#pragma once
#include <cstdint>

namespace skid {

// The loop's clocks. Scaled time stands still at time scale 0; real time never does.
struct Time {
    float fixedDeltaTime = 0.02f;    // length of one fixed step, seconds
    float maxFrameDelta = 1.0f / 3;  // a longer frame is clamped to this
    float timeScale = 1.0f;

    float frameDelta = 0.0f;         // scaled duration of the current frame
    float unscaledDelta = 0.0f;      // clamped real duration of the current frame
    double time = 0.0;               // scaled seconds since the engine started
    double fixedTime = 0.0;          // scaled time at the end of the last fixed step
    double realTime = 0.0;           // real seconds since the engine started
    double levelLoadTime = 0.0;      // `time` when the current scene was built
    int64_t frameCount = 0;          // rendered frames so far
    int64_t fixedStepCount = 0;      // fixed steps so far
    bool inFixedStep = false;

    // dt as game code means it: the fixed step length inside fixed-step work, else the frame's.
    float deltaTime() const { return inFixedStep ? fixedDeltaTime : frameDelta; }
    double timeSinceLevelLoad() const { return (inFixedStep ? fixedTime : time) - levelLoadTime; }
};

} // namespace skid
