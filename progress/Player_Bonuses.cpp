/*
 * Times a bike's jumps and its stretches near top speed, shows the running time, and adds finished
 * ones to saved grand totals that earn two achievements. onStart loads the totals; update then
 * measures air time, measures speed and checks the achievements, in that order, so a total that
 * has just grown counts in the same frame. updatedAirTime and updatedMS mark a jump or stretch
 * that is still to be settled when it ends. Checkpoint messages are separate and run on their own
 * timer.
 */
#include "progress/Player_Bonuses.h"

#include "frontend/SavedRecord.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiText.h"
#include "progress/AchievementReport.h"
#include "progress/FeatText.h"
#include "progress/LastTopSource.h"
#include "vehicle/BikeControl.h"

namespace skid {

namespace record = SavedRecord;

namespace {
constexpr float kShownAirTime = 0.5f;     // s in the air before a jump is shown and counted
constexpr float kShownTopSpeed = 0.5f;    // s at top speed before the stretch is shown
constexpr float kTopSpeedShare = 0.9f;    // of LimitForwardSpeed
constexpr float kCanvasLinger = 0.5f;     // s the air time stays up after a counted landing
constexpr float kCheckpointShown = 2.5f;  // s the checkpoint message stays up
constexpr float kFlyHighSeconds = 20.0f;
constexpr float kLikeTheWindSeconds = 100.0f;

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}
} // namespace

void Player_Bonuses::onStart() {
    myBC = gameObject().getComponent<BikeControl>();
    // A tracker assigned beforehand is kept; the lookup just fills a gap.
    if (!myPP) myPP = gameObject().getComponent<LastTopSource>();
    airTime = 0.0f;
    show(airTimeObjs, false);
    msTime = 0.0f;
    show(maxSpeedObj, false);
    show(cpTextObj, false);
    if (const PrefsStore* prefs = engine().system<PrefsStore>()) {
        grandTotalAirTime = prefs->readFloat(record::AirTime);
        grandTotalMaxSpeedTime = prefs->readFloat(record::TopSpeedTime);
    }
}

void Player_Bonuses::update() {
    // Without a BikeControl on this object there is nothing to measure.
    if (!myBC) return;
    const float dt = engine().time().deltaTime();
    measureAirTime(dt);
    measureTopSpeed(dt);
    checkAchievements();
}

// The clock runs while the bike is airborne and not crashed. A crash in mid-air enters neither
// branch, so the time stands still until the landing decides whether the jump is lost or counted.
void Player_Bonuses::measureAirTime(float dt) {
    const bool inAir = !myBC->grounded;
    const bool crashed = myBC->crash;
    if (inAir && !crashed) {
        // Without a tracker (a practice ride) every moment in the air counts.
        if (!myPP || transform().position().y > myPP->lastTop()) airTime += dt;
        if (airTime >= kShownAirTime) {
            // Marks the jump as long enough to be settled at landing.
            updatedAirTime = true;
            show(airTimeObjs, true);
            if (airTimeText) airTimeText->text = featText(airTime);
        }
    } else if (!inAir && updatedAirTime) {
        if (crashed) {
            show(airTimeObjs, false);  // a crash landing loses the jump
            updatedAirTime = false;
            airTime = 0.0f;
        } else {
            countLanding();
        }
    }
}

void Player_Bonuses::countLanding() {
    totalAirTime += airTime;
    // Once the achievement is reported, the grand total is neither raised nor written.
    if (!flagSet(record::FlyHighReported)) {
        grandTotalAirTime += totalAirTime;
        saveTotal(record::AirTime, grandTotalAirTime);
    }
    if (airTIme_Animator) airTIme_Animator->Play("3D_Canvas");
    airTime = 0.0f;
    invoke([this] { StopShowingCanvas(); }, kCanvasLinger);
    updatedAirTime = false;
}

void Player_Bonuses::measureTopSpeed(float dt) {
    // With a limit of 200 the stretch runs from a speed of 180 upwards.
    if (myBC->speed >= kTopSpeedShare * myBC->bikeSetting.LimitForwardSpeed) {
        msTime += dt;
        updatedMS = true;
        // Affects the display alone: a stretch of 0.3 s is never shown, yet it is added to the
        // totals when it ends.
        const bool shown = msTime > kShownTopSpeed;
        show(maxSpeedObj, shown);
        if (shown && maxSpeedText) maxSpeedText->text = featText(msTime);
    } else if (updatedMS) {
        show(maxSpeedObj, false);
        totalmsTime += msTime;
        log("Updated Total Time!");
        if (!flagSet(record::LikeTheWindReported)) {
            grandTotalMaxSpeedTime += totalmsTime;
            saveTotal(record::TopSpeedTime, grandTotalMaxSpeedTime);
        }
        updatedMS = false;
        msTime = 0.0f;
    }
}

void Player_Bonuses::checkAchievements() {
    // The flag is tested here too, which spares a call to once in each frame after the report.
    if (grandTotalAirTime >= kFlyHighSeconds && !flagSet(record::FlyHighReported))
        AchievementReport::once(engine(), achievements, Achievement::FlyHigh);
    if (grandTotalMaxSpeedTime >= kLikeTheWindSeconds && !flagSet(record::LikeTheWindReported))
        AchievementReport::once(engine(), achievements, Achievement::LikeTheWind);
}

bool Player_Bonuses::flagSet(std::string_view key) const {
    const PrefsStore* prefs = engine().system<PrefsStore>();
    // Without a store a flag reads as not set, so the totals go on growing in memory.
    return prefs && prefs->readInt(key) != 0;
}

void Player_Bonuses::saveTotal(std::string_view key, float value) const {
    if (PrefsStore* prefs = engine().system<PrefsStore>()) prefs->writeFloat(key, value);
}

void Player_Bonuses::StopShowingCanvas() { show(airTimeObjs, false); }

void Player_Bonuses::ShowCPText(const std::string& s) {
    show(cpTextObj, true);
    if (cpTimeText) cpTimeText->text = s;
    // A newer message gets its own 2.5 s: the hide of an earlier one leaves it alone.
    const int message = ++cpMessage_;
    // Each timer remembers its message's number. With messages at 0 s and 1 s, the first timer
    // fires at 2.5 s, finds 2 instead of 1 and does nothing; the second hides the text at 3.5 s.
    invoke([this, message] {
        if (message == cpMessage_) HideCPText();
    }, kCheckpointShown);
}

void Player_Bonuses::HideCPText() { show(cpTextObj, false); }

} // namespace skid
