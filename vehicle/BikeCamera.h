#pragma once
// The race camera. Once per rendered frame it follows its target bike from behind at a
// fixed pitch, pulls in when scenery on lineOfSightMask blocks the view, widens the field
// of view with speed, offers the bike's alternative view points, looks at the thrown rider
// after a crash, and refreshes the dashboard. It also carries the touch-scheme hooks, the
// righting key, the police lights key and the view switch.
//
// Field of view: clamp(speed / 10 + 60, 60, 90) degrees. Tachometer needle angle:
// clamp(rpm / 20 - 175, -70, 250) degrees, drawn turned by minus that angle.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Layers.h"
#include "vehicle/BikeUIClass.h"

namespace skid {

class BikeControl;
class Rigidbody;
class Transform;

class BikeCamera : public Component {
public:
    // ---- Designer and run-time fields, in the rule book's order
    Transform* target = nullptr;       // the followed bike's root; nothing happens without it
    Transform* BikerMan = nullptr;     // the rider's root, looked at after a crash
    float smooth = 0.3f;               // smoothing time of the yaw follow, s
    float distance = 5.0f;             // follow distance, m
    float height = 1.0f;               // follow pivot above the bike's origin, m
    float Angle = 20.0f;               // pitch of the chase view, degrees down
    std::vector<Transform*> cameraSwitchView;  // alternative view points
    BikeUIClass BikeUI;
    LayerMask lineOfSightMask = kNoLayers;     // layers that block the view and pull the camera in
    float yVelocity = 0.0f;            // yaw smoothing state, degrees/s
    float xVelocity = 0.0f;            // not used
    int32_t Switch = 0;                // 0 chase view, k >= 1 entry k - 1 of cameraSwitchView
    int32_t gearst = 0;                // gear shown on the dashboard
    float thisAngle = -150.0f;         // tachometer needle angle, degrees
    float restTime = 0.0f;             // seconds before the righting key works again
    Rigidbody* myRigidbody = nullptr;
    BikeControl* bikeScript = nullptr;
    bool ChangedControls = false;      // the chase view also follows the bike's roll
    float zMultiplier = 1.0f;          // factor on that roll
    bool doSmoothFollow = false;       // ease the position instead of placing it exactly
    int32_t PLValue = 0;               // police lights toggle, 0 or 1

    // ---- Operations
    void FindBiker();
    void CameraSwitch();
    void RestBike();
    void PoliceLightSwitch();
    void ShowBikeUI();
    // Reach of the view line from `pivot` along `direction`: the hit distance on
    // lineOfSightMask within `distance`, else `distance`.
    float AdjustLineOfSight(const Vec3& pivot, const Vec3& direction) const;

    // Touch-scheme hooks, bound to on-screen controls; they write into the current bike.
    void BikeAccelForward(float amount);
    void BikeAccelBack(float amount);
    void BikeSteer(float amount);
    void BikeHandBrake(bool HBrakeing);
    void BikeShift(bool Shifting);

protected:
    void onStart() override;
    void update() override;

private:
    void takeTarget();
    void readKeys();
    void applyFieldOfView() const;
    void crashView();
    void chaseView(float dt);
    void fixedView(float dt);
};

} // namespace skid
