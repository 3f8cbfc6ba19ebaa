#pragma once
// The designer's values of what a ride shows and sounds on top of the bike's rules: how the
// brake lamp glows, how the boost burns, the dust a wheel throws, the marks a sliding tyre
// leaves, what flies at a crash, and how speed feels from the chase camera.
// assets/data/effects.json fills them (content/EffectsData); the values here are what a bike
// gets without that file (tests, benchmarks).
#include "platform/core/Math.h"
#include "platform/render/ParticleSettings.h"

namespace skid {

// The brake lights keep the rules' intensity, 0 ... 8 with the brake; this is what it shows.
struct BrakeLampLook {
    // The light thrown on the road behind: its colour times the intensity, a short cone
    // tilted down. It shows only where the sun does not shine (RenderSettings::sunOutshinesLamps).
    Vec3 lightColor{0.3f, 0.02f, 0.01f};
    float range = 1.8f;         // m
    float spotAngle = 110.0f;   // degrees across the cone
    float tilt = 50.0f;         // degrees below the horizontal, looking back
    float fullIntensity = 8.0f; // the intensity at which the glass and halo are fully lit
    Vec4 glassLit{1.0f, 0.16f, 0.10f, 1.0f};
    Vec4 glassDark{0.32f, 0.04f, 0.04f, 1.0f};
    Vec3 glassGlow{0.11f, 0.012f, 0.006f};  // emissive per unit of intensity
    float haloSize = 0.34f;     // m across the soft disc round the lamp
    Vec4 haloColor{1.0f, 0.22f, 0.12f, 0.85f};  // fully lit
};

struct BoostLook {
    float flameLength = 0.55f;  // m behind the pipe at full boost
    float flameRadius = 0.075f; // m at the pipe
    Vec4 flameCore{0.70f, 0.82f, 1.0f, 0.95f};  // at the pipe
    Vec4 flameTip{1.0f, 0.50f, 0.12f, 0.0f};    // at the far end
    float flicker = 0.3f;       // share of the length that flickers
    float flickerHz = 18.0f;
    // The smoke the boost leaves: its rate is the rules' (0 ... 50 while boosting).
    ParticleSettings exhaust = [] {
        ParticleSettings s;
        s.rate = 0.0f;
        s.lifetime = 0.5f;
        s.startSpeed = 4.0f;
        s.spread = 10.0f;
        s.startSize = 0.2f;
        s.endSize = 0.7f;
        s.startColor = Vec4(0.6f, 0.75f, 1.0f, 0.9f);
        s.gravity = Vec3(0.0f);
        s.maxParticles = 80;
        return s;
    }();
};

struct DustLook {
    // Below the axle, where the tyre meets the ground, m (negative: down).
    float contactHeight = -0.26f;
    // Its colour comes from the surface the wheel is on.
    ParticleSettings particles = [] {
        ParticleSettings s;
        s.emitting = false;
        s.rate = 40.0f;
        s.lifetime = 1.2f;
        s.startSpeed = 1.2f;
        s.spread = 35.0f;
        s.startSize = 0.3f;
        s.endSize = 1.4f;
        s.gravity = Vec3(0.0f, 0.3f, 0.0f);
        s.maxParticles = 120;
        return s;
    }();
};

struct SkidmarkLook {
    Vec3 color{0.02f, 0.02f, 0.02f};
    // The rules' darkness (slip / 2, so 0.2 at the threshold) times this is the mark's cover.
    float darkness = 1.0f;
};

struct CrashLook {
    ParticleSettings sparks = [] {
        ParticleSettings s;
        s.emitting = false;
        s.rate = 0.0f;
        s.lifetime = 0.45f;
        s.startSpeed = 6.0f;
        s.spread = 70.0f;
        s.startSize = 0.09f;
        s.endSize = 0.02f;
        s.startColor = Vec4(1.0f, 0.78f, 0.35f, 1.0f);
        s.gravity = Vec3(0.0f, -9.8f, 0.0f);
        s.maxParticles = 160;
        return s;
    }();
    int sparkBurst = 50;       // at the moment of the crash
    float slideSparks = 60.0f; // per second while the fallen bike slides fast
    float slideSpeed = 25.0f;  // bike speed above which it does
    ParticleSettings debris = [] {
        ParticleSettings s;
        s.emitting = false;
        s.rate = 0.0f;
        s.lifetime = 0.9f;
        s.startSpeed = 4.5f;
        s.spread = 60.0f;
        s.startSize = 0.12f;
        s.endSize = 0.1f;
        s.startColor = Vec4(0.12f, 0.12f, 0.13f, 1.0f);
        s.gravity = Vec3(0.0f, -9.8f, 0.0f);
        s.maxParticles = 40;
        return s;
    }();
    int debrisBurst = 24;
};

struct BikeEffectsLook {
    BrakeLampLook brakeLamp;
    BoostLook boost;
    DustLook dust;
    CrashLook crash;
};

// How speed feels from the chase camera.
struct SpeedFeelLook {
    // A slight shake above `shakeFrom`, full at `shakeFull` (bike speed).
    float shakeFrom = 130.0f;
    float shakeFull = 220.0f;
    float shakeDegrees = 0.3f;
    float shakeHz = 9.0f;
    // The boost's punch: the view widens by `kickDegrees` as a boost starts and settles at
    // `boostDegrees` while it lasts; `kickSeconds` is how fast it eases.
    float kickDegrees = 7.0f;
    float boostDegrees = 3.0f;
    float kickSeconds = 0.35f;
    // Streaks of wind past the camera while boosting.
    int streaks = 14;
    float streakLength = 3.0f;   // m
    float streakWidth = 0.02f;   // m
    float streakRadius = 1.6f;   // m from the view line, at the least
    Vec4 streakColor{1.0f, 1.0f, 1.0f, 0.35f};
    bool streaksOnLowPreset = true;
    // Wind in the rider's helmet above `windFrom`, loudest at `windFull`.
    float windFrom = 60.0f;
    float windFull = 220.0f;
    float windVolume = 0.55f;
    float windPitchLow = 0.8f;
    float windPitchHigh = 1.35f;
};

} // namespace skid
