#include "platform/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

namespace skid {

namespace {

constexpr float kTiny = 1e-6f;
constexpr float kFullReach = 1.0f - 1e-4f;  // a limb never locks exactly straight

// The part of v across `axis` (a unit vector), unit length; zero when v lies along it.
Vec3 across(const Vec3& v, const Vec3& axis) {
    const Vec3 p = v - axis * glm::dot(v, axis);
    const float len = glm::length(p);
    return len > kTiny ? p / len : Vec3(0.0f);
}

// Any unit vector at right angles to a unit vector.
Vec3 anyAcross(const Vec3& axis) {
    const Vec3 other = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    return glm::normalize(glm::cross(axis, other));
}

// The rotation that takes the frame (u1, n1) onto (u2, n2); each pair is orthonormal.
Quat mapFrame(const Vec3& u1, const Vec3& n1, const Vec3& u2, const Vec3& n2) {
    const glm::mat3 from(u1, n1, glm::cross(u1, n1));
    const glm::mat3 to(u2, n2, glm::cross(u2, n2));
    return glm::normalize(glm::quat_cast(to * glm::transpose(from)));
}

Quat fromTo(const Vec3& a, const Vec3& b) {
    return Quat(glm::normalize(a), glm::normalize(b));  // glm turns half a circle about some axis when opposite
}

bool finite(const TwoBoneChain& c) {
    return isFinite(c.upperPos) && isFinite(c.lowerPos) && isFinite(c.endPos) && isFinite(c.upperRot) &&
           isFinite(c.lowerRot);
}

} // namespace

TwoBoneSolution solveTwoBoneIK(const TwoBoneChain& c, const Vec3& target, const Vec3& hint, const Vec3& fallbackBend) {
    TwoBoneSolution unchanged{c.upperRot, c.lowerRot, c.lowerPos, c.endPos};
    if (!finite(c) || !isFinite(target) || !isFinite(hint) || !isFinite(fallbackBend)) return unchanged;
    const Vec3 a = c.upperPos;
    const float l1 = glm::length(c.lowerPos - a);
    const float l2 = glm::length(c.endPos - c.lowerPos);
    const float span = glm::length(c.endPos - a);
    if (l1 < kTiny || l2 < kTiny || span < kTiny) return unchanged;

    // Where the limb points now and where it should point.
    const Vec3 dirOld = (c.endPos - a) / span;
    const Vec3 toTarget = target - a;
    const float dist = glm::length(toTarget);
    const Vec3 dir = dist > kTiny ? toTarget / dist : dirOld;
    const float reach = std::clamp(dist, std::fabs(l1 - l2) + kTiny, (l1 + l2) * kFullReach);

    // The bend direction: towards the hint, else the fallback, else anything.
    const auto bendAcross = [&](const Vec3& axis) {
        Vec3 p = across(hint - a, axis);
        if (p == Vec3(0.0f)) p = across(fallbackBend, axis);
        if (p == Vec3(0.0f)) p = anyAcross(axis);
        return p;
    };
    Vec3 pOld = across(c.lowerPos - a, dirOld);  // the animated bend
    if (pOld == Vec3(0.0f)) pOld = bendAcross(dirOld);
    const Vec3 p = bendAcross(dir);

    // Law of cosines at the root joint puts the middle joint on the bend side.
    const float cosA = std::clamp((l1 * l1 + reach * reach - l2 * l2) / (2.0f * l1 * reach), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    const Vec3 lowerPos = a + l1 * (cosA * dir + sinA * p);
    const Vec3 endPos = a + dir * reach;

    // Turn the upper bone so its bend plane lands on the new one, then bend the lower bone
    // within that plane only.
    const Vec3 nOld = glm::normalize(glm::cross(pOld, dirOld));
    const Vec3 nNew = glm::normalize(glm::cross(p, dir));
    const Quat turnUpper = mapFrame(glm::normalize(c.lowerPos - a), nOld, glm::normalize(lowerPos - a), nNew);
    const Vec3 lowerNow = turnUpper * (c.endPos - c.lowerPos);
    const Quat turnLower = fromTo(lowerNow, endPos - lowerPos);

    TwoBoneSolution s;
    s.upperRot = glm::normalize(turnUpper * c.upperRot);
    s.lowerRot = glm::normalize(turnLower * turnUpper * c.lowerRot);
    s.lowerPos = lowerPos;
    s.endPos = endPos;
    if (!isFinite(s.upperRot) || !isFinite(s.lowerRot)) return unchanged;
    return s;
}

} // namespace skid
