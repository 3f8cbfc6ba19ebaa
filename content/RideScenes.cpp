/*
 * Builds two rides as steps queued on a SceneBuild, each ride with two steps that share one
 * RideState. The first step loads the track and builds its world; the second loads bike and rider
 * data, puts the riders on the road, then gives the player's bike its camera, dashboard and
 * tracker. The order matters, because the second step reads the path and node indices that the
 * first one leaves in the state. Data that was refused leaves its optional empty, and the second
 * step then returns before it places anybody. The lambdas hold the state by shared pointer, so it
 * lives as long as they do.
 */
#include "content/RideScenes.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <random>

#include "ai/AI_Movement.h"
#include "ai/AI_Path.h"
#include "ai/PathProgress.h"
#include "content/ComputerRiderBuilder.h"
#include "content/GameContext.h"
#include "content/RideSetup.h"
#include "content/RiderKit.h"
#include "content/RiderRoster.h"
#include "content/StartGrid.h"
#include "content/TrackWorldBuilder.h"
#include "platform/core/Engine.h"
#include "race/FallRescue.h"
#include "race/FinishBrake.h"
#include "race/GridSlot.h"
#include "race/LoopAutopilot.h"
#include "race/RideTracker.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"

namespace skid {

namespace {

// What one build step hands the next.
struct RideState {
    std::optional<TrackData> track;
    BuiltTrack built;
    // dressFor hands out pointers into this and into rider, so neither may be reset or reassigned
    // while a Dress made from them is in use.
    std::optional<BikeDescription> bike;
    std::optional<RiderRoster> roster;
    std::optional<RiderKit> rider;
    bool reversed = false;
    // Indices into the built path's nodes, from where the ride starts to where it ends; start is
    // the higher one when the ride runs down the path.
    int start = 0;
    int end = 0;
};

// The player and his opponents together. The slot list in practice names exactly four slots: a
// larger count would fill the rest with zeros and put several bikes in slot 0.
constexpr int kRiders = StartGrid::kSlots;

// Falls back to the roster's first rider when nobody has the skill, so the result is null only for
// an empty roster. The pointer leads into the roster, which must outlive it.
const RiderProfile* profileOfSkill(const RiderRoster& roster, int skill) {
    for (const RiderProfile& p : roster.riders)
        if (p.skill == skill) return &p;
    return roster.riders.empty() ? nullptr : &roster.riders.front();
}

// A computer rider on the grid: built in its slot so that no two bodies overlap even before
// its driver first places it on the start node, and stepped back there after that.
GameObject* computerRider(Engine& e, const RideState& s, RiderProfile profile, const std::string& name, int slot,
                          const Vec2& jitter, const RideSetup::Dress& how) {
    // The profile is a copy, so the new name does not reach the roster.
    profile.name = name;
    const ComputerRider made = ComputerRiderBuilder::build(e, *s.bike, profile, *s.built.path, s.start, s.end, true);
    if (!made.root) return nullptr;
    const int toward = s.start + PathProgress::directionOf(s.start, s.end);
    const Quat facing = RideSetup::facingAlong(*s.built.path, s.start, toward);
    GridSlot& grid = made.root->addComponent<GridSlot>();
    grid.right = StartGrid::slot(slot).x + jitter.x;
    grid.back = StartGrid::slot(slot).y + jitter.y;
    // Local z is minus back, so a larger back stands further behind the start node. The same two
    // offsets go into GridSlot, which keeps this first pose and the later one in agreement.
    const Vec3 at = RideSetup::nodePosition(*s.built.path, s.start) + facing * Vec3(grid.right, 0.0f, -grid.back);
    made.root->transform().setPositionAndRotation(at, facing);
    // seatRider needs the bike's description to place the rider and seats nobody without it; the
    // caller's Dress is const, so the pointer goes into a copy.
    RideSetup::Dress withBike = how;
    withBike.bike = &*s.bike;
    RideSetup::dress(e, *made.root, withBike);
    made.root->addComponent<FinishBrake>().driver = made.movement;
    return made.root;
}

// Gathers what dress() needs for one slot. Everything optional travels as a pointer into the
// context or the state, null when it is absent.
RideSetup::Dress dressFor(const GameContext& context, const RideState& s, int slot, bool ownBike) {
    RideSetup::Dress d;
    d.colours = RideSetup::colours(slot);
    d.sounds = context.sounds;
    d.surfaces = context.surfaces;
    d.effects = context.effects;
    d.ownBike = ownBike;
    // Slots 0 to 3 get neighbouring seeds that the next ride seed does not reuse: seed 5 gives 20
    // to 23, seed 6 starts at 24.
    d.seed = context.seed * 4u + static_cast<uint32_t>(slot);
    d.rider = s.rider ? &*s.rider : nullptr;
    d.skin = RideSetup::skin(slot, ownBike);
    // The chosen bike's kit is the player's; the others ride its model in their own colours.
    if (ownBike && s.bike && s.bike->police) d.police = &*s.bike->police;
    return d;
}

// The player on keys or touch gets back on the road after a fall, as a computer rider does.
void rescueOnFall(GameObject& bike) { bike.addComponent<FallRescue>(); }

// Needs s.reversed set beforehand. Without a track it still sets up sky and sun from an empty
// world, then leaves the path and both indices as they were.
void buildTrackStep(Engine& e, const GameContext& context, RideState& s) {
    const TrackWorld world = s.track ? TrackWorldBuilder::load(e, *s.track, context.surfaces) : TrackWorld{};
    RideSetup::skyAndSun(e, world, context.effects);
    if (!s.track) return;
    s.built = RideSetup::buildTrack(e, *s.track, world, s.reversed, context.surfaces);
    RideSetup::skidmarks(e, context.effects);
    // A reversed ride swaps the ends: with startNode 2 and endNode 40 it runs from 40 to 2.
    s.start = s.reversed ? s.track->endNode : s.track->startNode;
    s.end = s.reversed ? s.track->startNode : s.track->endNode;
}

// The order is fixed by what each call takes: the dashboard writes its widgets into the camera,
// and the bonus display hangs under the dashboard's canvas. Without a dashboard the bonuses get a
// null screen.
void cameraAndScreen(Engine& e, GameObject& player, const std::string& title, const GameContext& context,
                     const RideState& s) {
    BikeCamera& camera = RideSetup::chaseCamera(e, player, context.effects, context.sounds);
    const std::optional<DashboardWidgets> screen = RideSetup::dashboard(e, camera, player, title, context.effects);
    RideSetup::bonuses(e, player, context.achievements, screen ? &*screen : nullptr, s.rider ? &*s.rider : nullptr);
}

} // namespace

void RideScenes::testRide(SceneBuild& build, const GameContext& context) {
    Engine& e = build.engine();
    auto s = std::make_shared<RideState>();
    build.step([&build, &e, context, s] {
        s->track = RideSetup::loadTrack(build, RideSetup::tracksFolder(context.assetsDir) + "/test_loop.json",
                                        context.surfaces);
        buildTrackStep(e, context, *s);
    });
    build.step([&build, &e, context, s] {
        s->bike = RideSetup::loadBike(build, context);
        if (s->bike) s->rider = RideSetup::loadRider(build, context);
        if (!s->track || !s->bike || !s->rider || !s->built.path) return;
        GameObject* rider = nullptr;
        if (context.autopilot) {
            // Only the computer driver needs a roster, so a ride on keys or touch does not load
            // it.
            s->roster = RideSetup::loadRoster(build, context);
            const RiderProfile* profile = s->roster ? profileOfSkill(*s->roster, 2) : nullptr;
            if (!profile) return;
            // Slot 0 nudged onto the centre line: the loop has no grid.
            rider = computerRider(e, *s, *profile, "Bike", 0, Vec2(StartGrid::kSlotSide, 0.0f),
                                  dressFor(context, *s, 0, true));
            if (!rider) return;
            rider->addComponent<LoopAutopilot>().driver = rider->getComponent<AI_Movement>();
        } else {
            // The loop is not ridden reversed here, so the next node is simply one up.
            const int toward = s->start + 1;
            const BikeParts parts = RideSetup::bike(e, *s->bike, RideSetup::nodePosition(*s->built.path, s->start),
                                                    RideSetup::facingAlong(*s->built.path, s->start, toward), "Bike",
                                                    dressFor(context, *s, 0, true));
            if (!parts.root) return;
            parts.control->activeControl = true;
            rescueOnFall(*parts.root);
            rider = parts.root;
        }
        cameraAndScreen(e, *rider, "TEST RIDE", context, *s);
        // The flag marks the player's bike; practice passes false for the opponents.
        RideSetup::tracker(e, s->built.path, s->start, s->end).addRider(*rider, true);
    });
}

void RideScenes::practice(SceneBuild& build, const GameContext& context) {
    Engine& e = build.engine();
    auto s = std::make_shared<RideState>();
    build.step([&build, &e, context, s] {
        s->track = RideSetup::loadChosenTrack(build, context);
        // Must come before buildTrackStep, which reads it to build the track and to pick the start
        // and end nodes.
        s->reversed = context.reversed;
        buildTrackStep(e, context, *s);
    });
    build.step([&build, &e, context, s] {
        s->bike = RideSetup::loadBike(build, context);
        // Each load waits for the one before it, so a refused bike is not followed by refusals of
        // the roster or the rider.
        if (s->bike) s->roster = RideSetup::loadRoster(build, context);
        if (s->roster) s->rider = RideSetup::loadRider(build, context);
        if (!s->track || !s->bike || !s->roster || !s->rider || !s->built.path) return;
        // The seed deals the grid slots and nudges each rider within its slot.
        std::mt19937 random(context.seed);
        // Indexed by rider: entry 0 is the player's slot, entries 1 to 3 belong to the opponents
        // of that skill. Shuffled to {2, 0, 3, 1}, the player starts in slot 2 and skill 1 in slot
        // 0.
        std::array<int, kRiders> slots{0, 1, 2, 3};
        std::shuffle(slots.begin(), slots.end(), random);
        std::uniform_real_distribution<float> nudge(-0.5f, 0.5f);
        // Slots and nudges come from one generator, so the order of the draws is part of the
        // result: moving a call changes the grid that a given seed deals.
        const auto jitter = [&] { return Vec2(nudge(random), nudge(random)); };

        GameObject* player = nullptr;
        if (context.autopilot) {
            if (const RiderProfile* p = profileOfSkill(*s->roster, 2))
                player = computerRider(e, *s, *p, "Player", slots[0], jitter(), dressFor(context, *s, slots[0], true));
        } else {
            // Unlike the test loop this ride can run down the path, so the neighbour to face comes
            // from the direction between start and end.
            const int toward = s->start + PathProgress::directionOf(s->start, s->end);
            const Quat facing = RideSetup::facingAlong(*s->built.path, s->start, toward);
            const Vec2 j = jitter();
            const float right = StartGrid::slot(slots[0]).x + j.x;
            const float back = StartGrid::slot(slots[0]).y + j.y;
            // The same slot arithmetic as in computerRider, but no GridSlot is added: the player
            // is placed just once.
            const Vec3 at = RideSetup::nodePosition(*s->built.path, s->start) + facing * Vec3(right, 0.0f, -back);
            const BikeParts parts =
                RideSetup::bike(e, *s->bike, at, facing, "Player", dressFor(context, *s, slots[0], true));
            if (parts.root) {
                parts.control->activeControl = true;
                rescueOnFall(*parts.root);
                player = parts.root;
            }
        }
        // Camera, tracker and opponents all depend on a player, so none of them is built without
        // one.
        if (!player) return;
        RideTracker& tracker = RideSetup::tracker(e, s->built.path, s->start, s->end);
        tracker.addRider(*player, true);
        for (int skill = 1; skill < kRiders; ++skill) {
            const RiderProfile* p = profileOfSkill(*s->roster, skill);
            if (!p) continue;
            const int slot = slots[static_cast<size_t>(skill)];
            // Colours and skin follow the slot, not the skill, so the same opponent can look
            // different under another seed. A rider that could not be built is left out of the
            // tracker.
            if (GameObject* rider = computerRider(e, *s, *p, p->name, slot, jitter(), dressFor(context, *s, slot, false)))
                tracker.addRider(*rider, false);
        }
        cameraAndScreen(e, *player, s->track->name, context, *s);
    });
}

} // namespace skid
