#pragma once

namespace skid {

// How addForce and addTorque read their vector.
//   Force          newtons (N·m for torque), spread over the coming fixed step, mass matters
//   Acceleration   m/s² (rad/s² for torque), spread over the step, mass ignored
//   Impulse        N·s (N·m·s), applied at once, mass matters
//   VelocityChange m/s (rad/s), applied at once, mass ignored
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

} // namespace skid
