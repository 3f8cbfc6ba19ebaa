#pragma once
// The maths conventions every game rule is written in.
//
// World axes: X right, Y up, Z forward. Positive yaw turns +Z towards +X, positive pitch
// turns +Z towards -Y (nose down), positive roll turns +X towards +Y. These are exactly the
// standard rotation matrices of glm, so glm's quaternions are used unchanged.
// Angles are degrees in every API; radians appear only inside these helpers.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace skid {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

float clamp(float x, float lo, float hi);
float clamp01(float x);
// a + (b - a) * t with t limited to [0, 1].
float lerp(float a, float b, float t);
Vec2 lerp(const Vec2& a, const Vec2& b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec4 lerp(const Vec4& a, const Vec4& b, float t);
// Shortest signed difference b - a of two angles, in (-180, 180].
float deltaAngle(float a, float b);
// lerp on the shortest signed difference of two angles in degrees.
float lerpAngle(float a, float b, float t);
// b when |b - a| <= d, else a moved by d towards b.
float approach(float a, float b, float d);
// x - 360 * floor(x / 360), in [0, 360).
float wrap360(float x);

// Rotation by Euler angles in degrees, applied about Z first, then X, then Y.
Quat euler(float x, float y, float z);
Quat euler(const Vec3& degrees);
// The Euler angles (each in [0, 360)) that euler() turns back into q.
Vec3 eulerAngles(const Quat& q);
// Spherical interpolation with t limited to [0, 1].
Quat slerp(const Quat& a, const Quat& b, float t);
// Rotation that points +Z along `forward` with `up` as the hint. Identity for a zero vector.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Angle between two rotations, degrees.
float angleBetween(const Quat& a, const Quat& b);

// Critically damped follow of an angle (degrees) along the shortest difference.
// `velocity` is the caller's state in degrees per second; smoothTime in seconds.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

bool isFinite(float x);
bool isFinite(const Vec3& v);
bool isFinite(const Quat& q);

} // namespace skid
