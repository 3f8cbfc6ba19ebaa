#pragma once
// The designer's description of one bike model, loaded from assets/data/bikes/*.json.
// Positions are metres in the bike's own frame (x right, y up, z forward, origin at the
// rigid body's origin), as the bike stands at rest on its wheels' design height.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/LoadResult.h"
#include "platform/core/Math.h"
#include "vehicle/BikeSetting.h"
#include "vehicle/PoliceKitDescription.h"
#include "vehicle/WheelSetting.h"

namespace skid {

struct BikeDescription {
    // What the garage's engine, brakes and tyres upgrades do on the ride: entry k of each
    // table multiplies the designed value at upgrade level k (levels 0 to 3, so at least four
    // entries). The three saved keys hold this bike's levels; the garage uses the same names.
    struct Upgrades {
        std::string ENPF_Name;
        std::string BRPF_Name;
        std::string TYPF_Name;
        std::vector<float> engineCurve;  // bikePower
        std::vector<float> speedCurve;   // LimitForwardSpeed
        std::vector<float> brakesCurve;  // brakePower
        std::vector<float> tyresCurve;   // stiffness
    };
    // Where the rider meets the bike, in the bike's frame: the crash probe's origin at the
    // front (it looks along the bike's forward axis), the grips (they turn with the handlebar)
    // and the pegs. Rotations are Euler degrees: the hand's or foot's world rotation there.
    struct Mount {
        Vec3 at{0.0f};
        Vec3 rotation{0.0f};
    };
    struct RiderMounts {
        Vec3 crashProbe{0.0f};
        Mount rightHand, leftHand, rightFoot, leftFoot;
    };
    struct Box {
        Vec3 size{1.0f};    // full edge lengths, m
        Vec3 center{0.0f};  // in the bike's frame
    };

    std::string name;
    // Rigid body
    float mass = 200.0f;        // kg, bike and rider
    float drag = 0.0f;          // linear drag, 1/s
    float angularDrag = 0.05f;  // the drive step overwrites it while a wheel is down
    bool interpolate = true;
    std::vector<Box> colliders;  // chassis boxes
    // Visible parts
    Vec3 mainBody{0.0f};         // pivot of lean and wheelie
    Vec3 bikeSteer{0.0f};        // handlebar and fork pivot
    Vec3 axleFront{0.0f};        // axles; each visible wheel hangs at its axle
    Vec3 axleBack{0.0f};
    Vec3 bikerMan{0.0f};         // rider root
    std::vector<Vec3> cameraViews;
    // Wheel collider set-up and overrides of the bike settings record.
    WheelSetting wheels;
    BikeSetting setting;
    // The engine's torque factor by rpm band (BikeControl::efficiencyTable) and the band
    // width; a bike that leaves them out keeps the drive step's own.
    std::optional<std::vector<float>> efficiencyTable;
    std::optional<float> efficiencyTableStep;
    // A police bike's livery, lights and siren (PoliceKit fits them); none on other bikes.
    std::optional<PoliceKitDescription> police;
    std::optional<Upgrades> upgrades;  // none: the bike takes no upgrades
    std::optional<RiderMounts> rider;  // none: the bike carries no animated rider
};

// Reads and validates one description; BikeLimits.h holds the range of every number.
// `fileName` names the source in error messages.
LoadResult<BikeDescription> parseBikeDescription(const std::string& jsonText, const std::string& fileName);
LoadResult<BikeDescription> loadBikeDescription(const std::string& path);

} // namespace skid
