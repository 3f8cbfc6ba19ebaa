// WheelCollider: a ray-cast wheel, solved as impulses so it holds at a 50 Hz step.
//
//   u    suspension axis = the object's up; D travel; R radius; t target position; h step
//   ray  along -u to D + R below the mount M (object position); d = hit distance from M.
//        It starts R above M, so a wheel sunk past the mount still sees the ground.
//   c    = clamp(D + R - d, 0, D)                     compression, 0 = fully extended
//        past full compression a bump stop of 10·k acts on the excess (D + R - d) - D
//   P, n hit point and ground normal; g_n = max(n·u, 0.1)
//   v(P) body point velocity minus ground point velocity, plus gravity·h (the velocity
//        Bullet will reach before integrating: impulses cancel gravity in the same step)
//   cdot = -v(P)·n / g_n                             compression rate from the contact
//   Suspension, solved semi-implicitly for the end of the step (stable for any k, damper):
//        impulse J (along u) = h·(k·x + (k·h + b)·cdot') with x = c - t·D and cdot' the
//        rate after J; per pass dJ = (h·(k·x + (k·h + b)·cdot) - J) / (1 + (k·h + b)·h / (m_n·g_n²)),
//        J >= 0 (never pulls down); tyre load N = J / (h·g_n), pushed along n at P.
//   Tyre frame: a = axle (object X) turned by steerAngle about u,
//        l = normalize(a - (a·n) n), f = l × n; vx = v·f, vy = v·l
//   Slips (from the velocities at the start of the step and the spin after drive and brake):
//        sx = (vx - w·R) / max(|vx|, |w·R|, 0.5)       locked +1, spinning at rest -1
//        sy = atan2(vy, max(|vx|, 0.5))               radians
//   Grip load: N_g = min(N, k·D); the damper and bump-stop spikes of a landing carry the body
//        but give no extra grip (at full load they turned the tyre into a kick that flipped a
//        landing bike).
//   Force limits: Fx = stiffness_f · curve_f(s) · N_g, Fy = stiffness_s · curve_s(|sy|) · N_g,
//        s = |sx|, but for a driven or braked (not locked) wheel min(|sx|, s*) with s* the slip
//        of the curve's peak: the spin limit below keeps it there, and a wheel spun or braked
//        past it still pushes as hard as at it. Below 0.3 m/s with no motor torque on any wheel
//        of the body both hold up to stiffness · peak · N_g (no creep).
//   Spin model, a game choice: the drive step's torques are sized for heavy wheels (I of
//        tens of kg·m²). Only the rim's lead over the ground, sigma = w·R - vx, has that
//        inertia; rolling along with the ground is free (else a heavy front wheel skids for
//        seconds and the rear stores enough spin to drive far past a speed limit).
//        free wheel (no motor, no brake, moving): w = vx / R; its tyre gives only rolling
//             resistance 0.015·N_g against vx and keeps the whole side grip.
//        held wheel (standstill): jx cancels vx itself; w follows vx.
//        locked wheel: jx cancels vx; w stays 0 (see the brake below).
//        driven or braked wheel: jx = clamp(sigma·I / R², ±Fx·h); sigma -= jx·R² / I;
//             w = (vx + sigma) / R.
//        jy cancels vy with the body's effective mass 1/m_eff = J M^-1 J^T; both clamped to
//        F·h, then (but for a free wheel) scaled into the ellipse (jx/Gx·h)² + (jy/Gy·h)² <= 1,
//        G = stiffness · curve(max(|s|, peak slip)) · N_g: the grip the tyre has, its peak until
//        it slides past it (not F: a driven wheel pushes at F, and against F it would count as
//        saturated and lose side grip; above speed ~170 that made the bike oversteer into a spin).
//   Spin limit after the passes: a driven or braked wheel keeps |sx| <= s* against the final
//        vx; without motor torque w·R never leads vx. The drive cannot store more spin than
//        the tyre grips at best, and the brake works like an anti-lock brake.
//   Drive and brake before the tyre: w += T_motor·h / I; if T_brake·h >= |w|·I the wheel
//        locks (w = 0) and the rest of the brake impulse holds it against the tyre; otherwise
//        w loses T_brake·h / I towards 0. A brake never reverses the wheel.
//   I = 0.5·m·R²; rpm = w·60 / 2π. Airborne: no forces, w keeps drive, brake, light damping,
//        within the same spin limit against the ground speed at take-off (a wheel spun up
//        in a jump would kick the bike over on touching down).
//
// Limits: one ray (no tyre width or sphere cast), so a wheel drops into gaps narrower than
// its radius; ground hits steeper than 80° from u are ignored; the motor's reaction torque
// on the body is not modelled (the tyre force at P gives the pitch). A body rolled about its
// centre of mass lengthens the ray by 1/cos(roll); the bike keeps its body upright (roll
// frozen) and leans only its visible parts, so no roll correction is made here.
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace skid {

namespace {

constexpr float kSlipSpeedFloor = 0.5f;  // m/s, keeps slips finite at standstill
constexpr float kHoldSpeed = 0.3f;       // m/s, below this a coasting tyre holds
constexpr float kMaxSlopeDeg = 80.0f;
constexpr float kAirSpinDamping = 0.1f;  // 1/s
constexpr float kBumpStopRatio = 10.0f;   // stop stiffness / spring stiffness
constexpr float kRollingResistance = 0.015f;  // of the load, on a free-rolling tyre
constexpr float kGripLoadRatio = 1.0f;   // grip load limit / (spring · travel)
constexpr float kMinGripTravel = 0.05f;  // m, so a wheel without travel still grips
constexpr float kMinGripSlip = 0.05f;    // keeps the spin band open for odd curves
constexpr float kMaxGripSlip = 0.9f;

float finiteOr(float x, float fallback) { return std::isfinite(x) ? x : fallback; }

} // namespace

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    if (world_) world_->removeWheel(*this);
}

void WheelCollider::onEnable() {
    body_ = gameObject().getComponentInParent<Rigidbody>();
    if (auto* world = engine().system<PhysicsWorld>()) world->addWheel(*this);
}

void WheelCollider::onDisable() {
    if (world_) world_->removeWheel(*this);
    clearContact();
}

void WheelCollider::setSuspensionSpring(const JointSpring& s) {
    if (!std::isfinite(s.spring) || !std::isfinite(s.damper) || !std::isfinite(s.targetPosition)) {
        log("WheelCollider on \"" + gameObject().name() + "\" ignored a non-finite suspension spring");
        return;
    }
    spring_ = JointSpring{std::max(0.0f, s.spring), std::max(0.0f, s.damper), clamp01(s.targetPosition)};
}

namespace {
bool finiteCurve(const WheelFrictionCurve& c) {
    return std::isfinite(c.extremumSlip) && std::isfinite(c.extremumValue) && std::isfinite(c.asymptoteSlip) &&
           std::isfinite(c.asymptoteValue) && std::isfinite(c.stiffness);
}
} // namespace

void WheelCollider::setForwardFriction(const WheelFrictionCurve& c) {
    if (!finiteCurve(c)) {
        log("WheelCollider on \"" + gameObject().name() + "\" ignored a non-finite forward friction curve");
        return;
    }
    forward_ = c;
}

void WheelCollider::setSidewaysFriction(const WheelFrictionCurve& c) {
    if (!finiteCurve(c)) {
        log("WheelCollider on \"" + gameObject().name() + "\" ignored a non-finite sideways friction curve");
        return;
    }
    sideways_ = c;
}

void WheelCollider::setAngularVelocity(float radPerSec) {
    if (!std::isfinite(radPerSec)) {
        log("WheelCollider on \"" + gameObject().name() + "\" ignored a non-finite spin");
        return;
    }
    spin_ = radPerSec;
}

float WheelCollider::rpm() const { return spin_ * 60.0f / (2.0f * kPi); }

bool WheelCollider::getGroundHit(WheelHit& out) const {
    if (!grounded_) return false;
    out = hit_;
    return true;
}

Vec3 WheelCollider::wheelCenter() const {
    const float travel = std::isfinite(suspensionDistance) ? std::max(0.0f, suspensionDistance) : 0.0f;
    return transform().position() - transform().up() * (travel - compression_);
}

void WheelCollider::clearContact() {
    grounded_ = false;
    hasTakeOff_ = false;
    compression_ = 0.0f;
    hit_ = WheelHit{};
    step_ = Step{};
}

bool WheelCollider::readSetup(float& travel, float& r, float& inertia, float& motor, float& brake, float& steerDeg) {
    const bool ok = std::isfinite(suspensionDistance) && std::isfinite(radius) && std::isfinite(mass) &&
                    std::isfinite(motorTorque) && std::isfinite(brakeTorque) && std::isfinite(steerAngle);
    if (!ok && !warned_) {
        warned_ = true;
        log("WheelCollider on \"" + gameObject().name() + "\" ignored a non-finite value");
    }
    travel = std::max(0.0f, finiteOr(suspensionDistance, 0.0f));
    r = std::max(0.01f, finiteOr(radius, 0.5f));
    const float m = std::max(0.01f, finiteOr(mass, 20.0f));
    inertia = 0.5f * m * r * r;
    motor = finiteOr(motorTorque, 0.0f);
    brake = std::max(0.0f, finiteOr(brakeTorque, 0.0f));
    steerDeg = finiteOr(steerAngle, 0.0f);
    return ok;
}

// ---- The step ------------------------------------------------------------------------------
namespace {

btRigidBody* dynamicGround(void* obj) {
    auto* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(obj));
    return (rb && rb->getInvMass() > 0.0f) ? rb : nullptr;
}

Vec3 contactVelocity(const btRigidBody& body, const btRigidBody* ground, const Vec3& p, const Vec3& gravityStep) {
    Vec3 v = toGlm(body.getVelocityInLocalPoint(toBt(p) - body.getCenterOfMassPosition()));
    if (body.getInvMass() > 0.0f) v += gravityStep;
    if (ground) v -= toGlm(ground->getVelocityInLocalPoint(toBt(p) - ground->getCenterOfMassPosition()));
    return v;
}

float impulseDenominator(const btRigidBody& body, const btRigidBody* ground, const Vec3& p, const Vec3& dir) {
    float d = body.computeImpulseDenominator(toBt(p), toBt(dir));
    if (ground) d += ground->computeImpulseDenominator(toBt(p), toBt(dir));
    return d;
}

void applyImpulse(btRigidBody& body, btRigidBody* ground, const Vec3& p, const Vec3& j) {
    body.applyImpulse(toBt(j), toBt(p) - body.getCenterOfMassPosition());
    if (ground) ground->applyImpulse(toBt(-j), toBt(p) - ground->getCenterOfMassPosition());
}

} // namespace

// Mount and axes from the body's Bullet pose, so they match this step exactly.
WheelCollider::MountFrame WheelCollider::mountFrame(float steerDeg) const {
    Vec3 localPos;
    Quat localRot;
    const Transform& bodyT = body_->transform();
    const Transform& t = transform();
    if (t.parent() == &bodyT) {
        localPos = t.localPosition() * bodyT.lossyScale();
        localRot = t.localRotation();
    } else {
        const Quat inv = glm::inverse(bodyT.rotation());
        localPos = inv * (t.position() - bodyT.position());
        localRot = glm::normalize(inv * t.rotation());
    }
    MountFrame f;
    const Quat bodyRot = body_->rotation();
    f.mount = body_->position() + bodyRot * localPos;
    f.rotation = bodyRot * localRot;
    f.up = f.rotation * Vec3(0, 1, 0);
    f.axle = glm::angleAxis(steerDeg * kDegToRad, f.up) * (f.rotation * Vec3(1, 0, 0));
    return f;
}

namespace {

// The rim speed w·R at which the forward slip of a wheel over ground speed vx is s (|s| < 1);
// the slip falls as w·R rises, so this inverts it piece by piece.
float rimSpeedForSlip(float vx, float s) {
    const float a = std::max(std::fabs(vx), kSlipSpeedFloor);
    const float wr = vx - s * a;
    if (std::fabs(wr) <= a) return wr;
    return vx / (wr > 0.0f ? 1.0f + s : 1.0f - s);
}

// The slip at which the forward curve gives its most: where a wheel pushed by the drive or
// held by the brake is kept.
float gripSlip(const WheelFrictionCurve& c) {
    const float s = c.extremumValue >= c.asymptoteValue ? c.extremumSlip : c.asymptoteSlip;
    return std::clamp(finiteOr(s, kMaxGripSlip), kMinGripSlip, kMaxGripSlip);
}

} // namespace

// After the tyre has passed what it can, a driven or braked wheel keeps no more slip than
// where its curve grips best; without drive it never runs ahead of the ground.
void WheelCollider::limitSpinByTyre(float vx, float r, bool driven) {
    const float s = gripSlip(forward_);
    float lo = rimSpeedForSlip(vx, s);                // held back by the brake
    float hi = rimSpeedForSlip(vx, -s);               // pushed ahead by the motor
    if (!driven) (vx >= 0.0f ? hi : lo) = vx;
    spin_ = std::clamp(spin_ * r, std::min(lo, hi), std::max(lo, hi)) / r;
}

// In the air the drive cannot take the spin past the lead it may have over the ground it
// left: a heavy wheel spun up in a jump would kick the bike over on touching down.
void WheelCollider::limitAirSpin(float r, bool driven) {
    const float lead = driven ? rimSpeedForSlip(takeOffSpeed_, -gripSlip(forward_)) : takeOffSpeed_;
    spin_ = takeOffSpeed_ >= 0.0f ? std::min(spin_, lead / r) : std::max(spin_, lead / r);
}

// Drive and brake act on the spin first; the tyre then works against the result.
void WheelCollider::driveAndBrake(float motor, float brake, float inertia, float h, bool asleep) {
    if (!asleep) spin_ += motor * h / inertia;
    const float brakeImpulse = brake * h;
    if (brakeImpulse >= std::fabs(spin_) * inertia) {
        step_.brakeLeft = brakeImpulse - std::fabs(spin_) * inertia;
        step_.locked = brakeImpulse > 0.0f;
        spin_ = 0.0f;
    } else {
        spin_ -= std::copysign(brakeImpulse / inertia, spin_);
    }
}

bool WheelCollider::drives() const {
    return isActiveAndEnabled() && std::isfinite(motorTorque) && motorTorque != 0.0f;
}

void WheelCollider::beginStep(float h, bool bodyDriven) {
    step_ = Step{};
    float travel, r, inertia, motor, brake, steerDeg;
    readSetup(travel, r, inertia, motor, brake, steerDeg);
    step_.inertia = inertia;
    step_.r = r;
    if (!body_ || !body_->body_ || !isActiveAndEnabled()) {
        clearContact();
        return;
    }
    btRigidBody& rb = *body_->body_;
    if (motor != 0.0f && !body_->isKinematic) rb.activate(true);
    const bool asleep = !rb.isActive() || body_->isKinematic;

    const MountFrame frame = mountFrame(steerDeg);
    const Vec3& mount = frame.mount;
    const Vec3& up = frame.up;
    const Vec3& axle = frame.axle;
    const Quat& q = frame.rotation;
    driveAndBrake(motor, brake, inertia, h, asleep);

    // The ray starts one radius above the mount so a wheel pushed past full compression
    // (a hard landing) still finds the ground it sank into.
    const PhysicsWorld::WheelCast cast = world_->castWheel(mount + up * r, up, travel + 2.0f * r, body_, kMaxSlopeDeg, &nearby_);
    if (!cast.hit) {
        if (!step_.locked) {
            spin_ *= std::max(0.0f, 1.0f - kAirSpinDamping * h);
            if (hasTakeOff_) limitAirSpin(r, motor != 0.0f);
        }
        grounded_ = false;
        compression_ = 0.0f;
        hit_ = WheelHit{};
        return;
    }
    const float rawCompression = travel + 2.0f * r - cast.distance;  // may pass the travel
    compression_ = std::clamp(rawCompression, 0.0f, travel);
    const Vec3 n = cast.normal;
    Vec3 side = axle - glm::dot(axle, n) * n;
    side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::normalize(glm::cross(n, q * Vec3(0, 0, 1)));
    const Vec3 fwd = glm::cross(side, n);

    btRigidBody* ground = dynamicGround(cast.bulletObject);
    const Vec3 vNow = contactVelocity(rb, ground, cast.point, Vec3(0.0f));
    const float vx = glm::dot(vNow, fwd), vy = glm::dot(vNow, side);
    step_.hold = !bodyDriven && motor == 0.0f && glm::length(vNow - glm::dot(vNow, n) * n) < kHoldSpeed;
    // A free wheel rolls with the ground; at a standstill it is held like the others (no creep).
    step_.free = !asleep && motor == 0.0f && brake == 0.0f && !step_.hold;
    if (step_.free) spin_ = vx / r;  // a free wheel rolls with the ground
    step_.driven = motor != 0.0f;
    step_.rimSlip = spin_ * r - vx;
    const float wr = spin_ * r;
    const float sx = (vx - wr) / std::max({std::fabs(vx), std::fabs(wr), kSlipSpeedFloor});
    const float sy = std::atan2(vy, std::max(std::fabs(vx), kSlipSpeedFloor));

    grounded_ = true;
    hit_.point = cast.point;
    hit_.normal = n;
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.collider = cast.collider;
    hit_.forwardSlip = sx;
    hit_.sidewaysSlip = sy;
    if (asleep) return;  // keep the last load: a sleeping body is exactly at rest

    step_.active = true;
    step_.point = cast.point;
    step_.normal = n;
    step_.fwd = fwd;
    step_.side = side;
    step_.groundBody = ground;
    // A driven or braked wheel grips as at its best slip, however far it spun past it.
    const bool banded = !step_.locked && !step_.free;
    const float slipX = banded ? std::min(std::fabs(sx), gripSlip(forward_)) : sx;
    step_.capX = step_.hold ? forward_.peak() : forward_.evaluate(slipX);
    step_.capY = step_.hold ? sideways_.peak() : sideways_.evaluate(sy);
    step_.gripX = step_.hold ? forward_.peak() : forward_.available(slipX);
    step_.gripY = step_.hold ? sideways_.peak() : sideways_.available(sy);
    const float kx = std::max(0.0f, forward_.stiffness), ky = std::max(0.0f, sideways_.stiffness);
    step_.capX *= kx;
    step_.capY *= ky;
    step_.gripX *= kx;
    step_.gripY *= ky;
    step_.compressionOffset = compression_ - spring_.targetPosition * travel;
    step_.gripLoadLimit = kGripLoadRatio * spring_.spring * std::max(travel, kMinGripTravel);
    step_.bumpExcess = std::max(0.0f, rawCompression - travel);
    step_.gn = std::max(glm::dot(n, up), 0.1f);
}

void WheelCollider::solveTyre(float h) {
    if (!step_.active) return;
    btRigidBody& rb = *body_->body_;
    auto* ground = static_cast<btRigidBody*>(step_.groundBody);
    const Vec3 gh = body_->useGravity ? world_->gravity() * h : Vec3(0.0f);
    const Vec3& p = step_.point;
    const Vec3& n = step_.normal;
    const float gn = step_.gn;

    // Suspension: soft contact, accumulated and kept >= 0.
    {
        const Vec3 v = contactVelocity(rb, ground, p, gh);
        const float cdot = -glm::dot(v, n) / gn;
        const float k = spring_.spring, b = spring_.damper;
        // Past full compression a bump stop ten times the spring joins in, implicitly too.
        const float kStop = step_.bumpExcess > 0.0f ? kBumpStopRatio * k : 0.0f;
        const float kAll = k + kStop;
        const float mn = 1.0f / std::max(impulseDenominator(rb, ground, p, n), 1e-9f);
        const float soft = (kAll * h + b) * h / (mn * gn * gn);
        const float target = h * (k * step_.compressionOffset + kStop * step_.bumpExcess + (kAll * h + b) * cdot);
        const float dJ = (target - step_.accN) / (1.0f + soft);
        const float next = std::max(0.0f, step_.accN + dJ);
        applyImpulse(rb, ground, p, n * ((next - step_.accN) / gn));
        step_.accN = next;
        step_.load = next / (h * gn);
    }

    // Tyre: cancel the slip velocities within this step's force limits.
    const Vec3 v = contactVelocity(rb, ground, p, gh);
    const float r = step_.r;
    // The spring's travel sets how much load the tyre turns into grip; the spikes of a hard
    // landing (damper and bump stop) would otherwise become one huge kick at the contact.
    const float gripLoad = std::min(step_.load, step_.gripLoadLimit);
    const float limitX = step_.capX * gripLoad * h;
    const float limitY = step_.capY * gripLoad * h;
    // A free wheel takes no part in the spin: it only resists rolling.
    // A held wheel (standstill, no drive) grips the ground itself, so the spin cannot roll it on.
    const bool spinFree = step_.locked || step_.free || step_.hold;
    const float capX = step_.free ? kRollingResistance * gripLoad * h : limitX;
    float accX = 0.0f;
    if (spinFree) {
        const float kx = impulseDenominator(rb, ground, p, step_.fwd);
        accX = std::clamp(step_.accX - glm::dot(v, step_.fwd) / std::max(kx, 1e-9f), -capX, capX);
    } else {
        // The rim's lead over the ground has the wheel's inertia; rolling along does not.
        accX = std::clamp(step_.rimSlip * step_.inertia / (r * r), -capX, capX);
    }
    const float ky = impulseDenominator(rb, ground, p, step_.side);
    float accY = std::clamp(step_.accY - glm::dot(v, step_.side) / std::max(ky, 1e-9f), -limitY, limitY);
    // The ellipse is the grip the tyre has (its peak, or a sliding tyre's curve value), not the
    // force at this step's slip: a driven wheel always pushes at its slip's force, and measured
    // against that it would seem saturated, lose a third of its side grip and make a fast bike
    // oversteer into a spin. Rolling resistance leaves the side grip whole.
    const float gripX = step_.gripX * gripLoad * h, gripY = step_.gripY * gripLoad * h;
    if (!step_.free && gripX > 0.0f && gripY > 0.0f) {
        const float e = (accX / gripX) * (accX / gripX) + (accY / gripY) * (accY / gripY);
        if (e > 1.0f) {
            const float s = 1.0f / std::sqrt(e);
            accX *= s;
            accY *= s;
        }
    }
    const float djx = accX - step_.accX, djy = accY - step_.accY;
    applyImpulse(rb, ground, p, step_.fwd * djx + step_.side * djy);
    if (!step_.locked) {
        const float rimLead = spinFree ? 0.0f : step_.rimSlip - accX * r * r / step_.inertia;
        spin_ = (glm::dot(contactVelocity(rb, ground, p, Vec3(0.0f)), step_.fwd) + rimLead) / r;
    }
    step_.accX = accX;
    step_.accY = accY;
}

void WheelCollider::endStep() {
    if (!step_.active) return;
    const btRigidBody& rb = *body_->body_;
    const auto* ground = static_cast<const btRigidBody*>(step_.groundBody);
    takeOffSpeed_ = glm::dot(contactVelocity(rb, ground, step_.point, Vec3(0.0f)), step_.fwd);
    hasTakeOff_ = true;
    if (!step_.locked && !step_.free) limitSpinByTyre(takeOffSpeed_, step_.r, step_.driven);
    if (step_.locked) {
        // The brake absorbs the tyre's torque up to what it has left; beyond that the ground
        // turns the wheel (the way it rolls, never backwards against the brake).
        const float torqueImpulse = step_.r * step_.accX;
        const float excess = std::fabs(torqueImpulse) - step_.brakeLeft;
        spin_ = excess > 0.0f ? -std::copysign(excess / step_.inertia, torqueImpulse) : 0.0f;
    }
    hit_.force = step_.load;
}

} // namespace skid
