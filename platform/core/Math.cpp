/*
 * Supplies interpolation, angle and rotation helpers whose public angles are in degrees, with
 * radians used only inside. The interpolating functions clamp t to 0 ... 1, so they do not
 * extrapolate. Angle differences go through wrap360 and deltaAngle, which is how lerpAngle and
 * smoothDampAngle find the short way round.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace skid {

float clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

float clamp01(float x) { return clamp(x, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * clamp01(t); }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

Vec4 lerp(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * clamp01(t); }

// The signed short way from a to b, above -180 and up to 180. From 350 to 10, wrap360(-340) gives
// 20; from 10 to 350 it gives 340, which becomes -20.
float deltaAngle(float a, float b) {
    float d = wrap360(b - a);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

// Moves a towards b by at most d and lands exactly on b once within reach: from 0 to 10 with d = 3
// it gives 3, 6, 9, 10.
float approach(float a, float b, float d) {
    if (std::fabs(b - a) <= d) return b;
    return a + (b > a ? d : -d);
}

float wrap360(float x) {
    // floor rounds down for negatives too: -90 / 360 floors to -1, giving 270.
    float r = x - 360.0f * std::floor(x / 360.0f);
    // floor() rounding can leave exactly 360 for tiny negative inputs.
    return r >= 360.0f ? 0.0f : r;
}

Quat euler(float x, float y, float z) {
    const Quat qx = glm::angleAxis(x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(z * kDegToRad, Vec3(0, 0, 1));
    // Applied to a vector, this turns about z first, then x, then y. eulerAngles relies on the
    // same order.
    return qy * qx * qz;
}

Quat euler(const Vec3& d) { return euler(d.x, d.y, d.z); }

Vec3 eulerAngles(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz. Row 1 column 2 of R is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm is column-major: m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    // Within about 0.26 degrees of straight up or down, cos(x) nears zero and the matrix entries
    // used for yaw and roll vanish with it, so their atan2 would be mostly noise.
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Wrapping means a pitch of -10 comes back as 350.
    return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    // Written as a negated test so that a NaN length also returns the identity.
    if (!(len > 1e-6f)) return Quat(1, 0, 0, 0);
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along the hint: any right vector perpendicular to f serves.
        r = glm::cross(Vec3(0, 0, 1), f);
        if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    }
    r = glm::normalize(r);
    // Rebuilt from f and r, so up is only a hint and need not be perpendicular to forward or of
    // unit length.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the min below keeps rounding above
    // 1 from turning acos into NaN.
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

// velocity carries the motion between calls, so the caller must keep one per smoothed value. A dt
// of zero or less leaves it untouched.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    // Exact-ish critically damped spring step (Game Programming Gems 4, 1.10).
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) without calling it: smoothTime 0.5 and dt 0.1 give x = 0.4 and e =
    // 0.670.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        // out equals target here, so this sets the velocity to zero.
        velocity = (out - target) / dt;
    }
    return out;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // Moves the target to within half a turn of current: 350 towards 10 aims at 370, so the result
    // can pass 360.
    target = current + deltaAngle(current, target);
    return smoothDamp(current, target, velocity, smoothTime, dt);
}

bool isFinite(float x) { return std::isfinite(x); }
bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool isFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace skid
