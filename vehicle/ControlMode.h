#pragma once
namespace skid {

// Input scheme of a bike. There is deliberately no value 0.
enum class ControlMode {
    simple = 1,  // keys, axes, on-screen buttons, tilt
    touch = 2,   // values pushed in by the chase camera's input hooks
};

} // namespace skid
