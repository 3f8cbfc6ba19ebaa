#pragma once
// The riding feats of the player's bike, measured once per rendered frame and shown live on
// the race HUD: air time (time in the air above the height at which the bike last passed a
// path node) and top-speed time (time at 90 % or more of the bike's forward speed limit).
// The race totals feed the race's bonus coins; the lifetime totals live in the saved record
// ("PL_AirTime", "PL_MSTime") and unlock FLY HIGH at 20 s and LIKE THE WIND at 100 s. The
// same component shows the checkpoint message.
//
// Rules worth knowing:
// - A jump is shown once its air time reaches 0.5 s. A shorter hop is neither shown nor
//   cleared: its time stays in airTime and adds to the next jump.
// - A crash landing after a shown jump loses that jump's air time.
// - The lifetime totals grow at each counted landing (each end of a top-speed stretch) by the
//   race's running total, not by the last jump: three jumps of 1 s add 1, 2 and 3 s.
// - Once an achievement's flag is set its lifetime total stops growing.
//
// A component on the player's bike, beside its BikeControl and its progress tracker. Every
// display field may be empty (headless rides): the measuring runs all the same.
#include <string>

#include "platform/core/Component.h"
#include "progress/myAchievements.h"

namespace skid {

class Animator;
class BikeControl;
class GameObject;
class LastTopSource;
class UiText;

class Player_Bonuses : public Component {
public:
    // ---- Designer fields
    GameObject* airTimeObjs = nullptr;   // the air-time display
    UiText* airTimeText = nullptr;
    GameObject* maxSpeedObj = nullptr;   // the top-speed-time display
    UiText* maxSpeedText = nullptr;
    GameObject* cpTextObj = nullptr;     // the checkpoint message
    UiText* cpTimeText = nullptr;
    Animator* airTIme_Animator = nullptr;  // plays "3D_Canvas" on the air-time display at a landing
    myAchievements achievements;         // identifiers of the platform (settings)

    // ---- Run-time fields
    BikeControl* myBC = nullptr;          // the bike, found when first run
    const LastTopSource* myPP = nullptr;  // the progress tracker, found when first run if not given
    float airTime = 0.0f;                 // s, current jump (with carried-over short hops)
    float msTime = 0.0f;                  // s, current top-speed stretch
    float totalAirTime = 0.0f;            // s, counted jumps of this race (read by the race result)
    float totalmsTime = 0.0f;             // s, top-speed stretches of this race (read by the race result)
    float grandTotalAirTime = 0.0f;       // s, lifetime, mirrored in "PL_AirTime"
    float grandTotalMaxSpeedTime = 0.0f;  // s, lifetime, mirrored in "PL_MSTime"
    bool updatedAirTime = false;          // the current jump has reached 0.5 s and is shown
    bool updatedMS = false;               // a top-speed stretch is running

    // ---- Operations
    void StopShowingCanvas();
    // Shows the checkpoint message `s` for 2.5 s of game time.
    void ShowCPText(const std::string& s);
    void HideCPText();

protected:
    void onStart() override;
    void update() override;

private:
    void measureAirTime(float dt);
    void countLanding();
    void measureTopSpeed(float dt);
    void checkAchievements();
    bool flagSet(std::string_view key) const;
    void saveTotal(std::string_view key, float value) const;

    int cpMessage_ = 0;  // which ShowCPText call the pending hide belongs to
};

} // namespace skid
