#include "content/RideScenes.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <random>

#include "ai/AI_Movement.h"
#include "ai/AI_Path.h"
#include "content/ComputerRiderBuilder.h"
#include "content/GameContext.h"
#include "content/FallRescue.h"
#include "content/GridSlot.h"
#include "content/LoopAutopilot.h"
#include "content/RideSetup.h"
#include "content/RideTracker.h"
#include "content/RiderRoster.h"
#include "content/StartGrid.h"
#include "content/TrackWorldBuilder.h"
#include "platform/core/Engine.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"

namespace skid {

namespace {

// What one build step hands the next.
struct RideState {
    std::optional<TrackData> track;
    BuiltTrack built;
    std::optional<BikeDescription> bike;
    std::optional<RiderRoster> roster;
    bool reversed = false;
    int start = 0;
    int end = 0;
};

constexpr int kRiders = StartGrid::kSlots;

std::optional<RiderRoster> loadRoster(Engine& e, const GameContext& context) {
    auto loaded = RiderRoster::loadFile(context.assetsDir + "/data/ai/riders.json");
    if (!loaded.ok()) {
        e.log().error(loaded.error().message());
        return std::nullopt;
    }
    return loaded.value();
}

const RiderProfile* profileOfSkill(const RiderRoster& roster, int skill) {
    for (const RiderProfile& p : roster.riders)
        if (p.skill == skill) return &p;
    return roster.riders.empty() ? nullptr : &roster.riders.front();
}

// A computer rider on the grid: built in its slot so that no two bodies overlap even before
// its driver first places it on the start node, and stepped back there after that.
GameObject* computerRider(Engine& e, const RideState& s, RiderProfile profile, const std::string& name, int slot,
                          const Vec2& jitter, const RideSetup::Dress& how) {
    profile.name = name;
    const ComputerRider made = ComputerRiderBuilder::build(e, *s.bike, profile, *s.built.path, s.start, s.end, true);
    if (!made.root) return nullptr;
    const int toward = s.start + (s.end < s.start ? -1 : 1);
    const Quat facing = RideSetup::facingAlong(*s.built.path, s.start, toward);
    GridSlot& grid = made.root->addComponent<GridSlot>();
    grid.right = StartGrid::slot(slot).x + jitter.x;
    grid.back = StartGrid::slot(slot).y + jitter.y;
    const Vec3 at = RideSetup::nodePosition(*s.built.path, s.start) + facing * Vec3(grid.right, 0.0f, -grid.back);
    made.root->transform().setPositionAndRotation(at, facing);
    RideSetup::dress(e, *made.root, how);
    return made.root;
}

RideSetup::Dress dressFor(const GameContext& context, int slot, bool ownBike) {
    RideSetup::Dress d;
    d.colours = RideSetup::colours(slot);
    d.sounds = context.sounds;
    d.ownBike = ownBike;
    d.seed = context.seed * 4u + static_cast<uint32_t>(slot);
    return d;
}

// The player on keys or touch gets back on the road after a fall, as a computer rider does.
void rescueOnFall(GameObject& bike, const RideState& s) {
    FallRescue& rescue = bike.addComponent<FallRescue>();
    rescue.path = s.built.path;
    rescue.direction = s.end < s.start ? -1 : 1;
}

void buildTrackStep(Engine& e, RideState& s) {
    const TrackWorld world = s.track ? TrackWorldBuilder::load(e, *s.track) : TrackWorld{};
    RideSetup::skyAndSun(e, world);
    if (!s.track) return;
    s.built = RideSetup::buildTrack(e, *s.track, world, s.reversed);
    s.start = s.reversed ? s.track->endNode : s.track->startNode;
    s.end = s.reversed ? s.track->startNode : s.track->endNode;
}

void cameraAndScreen(Engine& e, GameObject& player, const std::string& title) {
    BikeCamera& camera = RideSetup::chaseCamera(e, player);
    (void)RideSetup::dashboard(e, camera, player, title);
}

} // namespace

void RideScenes::testRide(SceneBuild& build, const GameContext& context) {
    Engine& e = build.engine();
    auto s = std::make_shared<RideState>();
    build.step([&e, context, s] {
        s->track = RideSetup::loadTrack(e, context.assetsDir + "/data/tracks/test_loop.json");
        buildTrackStep(e, *s);
    });
    build.step([&e, context, s] {
        s->bike = RideSetup::loadBike(e, context);
        if (!s->track || !s->bike || !s->built.path) return;
        GameObject* rider = nullptr;
        if (context.autopilot) {
            s->roster = loadRoster(e, context);
            const RiderProfile* profile = s->roster ? profileOfSkill(*s->roster, 2) : nullptr;
            if (!profile) return;
            // Slot 0 nudged onto the centre line: the loop has no grid.
            rider = computerRider(e, *s, *profile, "Bike", 0, Vec2(StartGrid::kSlotSide, 0.0f),
                                  dressFor(context, 0, true));
            if (!rider) return;
            rider->addComponent<LoopAutopilot>().driver = rider->getComponent<AI_Movement>();
        } else {
            const int toward = s->start + 1;
            const BikeParts parts = RideSetup::bike(e, *s->bike, RideSetup::nodePosition(*s->built.path, s->start),
                                                    RideSetup::facingAlong(*s->built.path, s->start, toward), "Bike",
                                                    dressFor(context, 0, true));
            if (!parts.root) return;
            parts.control->activeControl = true;
            rescueOnFall(*parts.root, *s);
            rider = parts.root;
        }
        cameraAndScreen(e, *rider, "TEST RIDE");
        RideSetup::tracker(e, s->built.path, s->start, s->end).addRider(*rider, true);
    });
}

void RideScenes::practice(SceneBuild& build, const GameContext& context) {
    Engine& e = build.engine();
    auto s = std::make_shared<RideState>();
    build.step([&e, context, s] {
        const std::vector<std::string> files = RideSetup::trackFiles(context);
        if (files.empty()) {
            e.log().error("Practice: no track files in " + context.assetsDir + "/data/tracks");
            return;
        }
        size_t pick = 0;
        if (context.track >= 0 && context.track < static_cast<int>(files.size())) pick = static_cast<size_t>(context.track);
        else e.log().error("Practice: there is no track " + std::to_string(context.track) + " (tracks 0 to " +
                               std::to_string(files.size() - 1) + "); riding track 0");
        s->track = RideSetup::loadTrack(e, files[pick]);
        if (s->track && context.reversed && !s->track->reversible)
            e.log().error("Practice: " + s->track->name + " is not ridden reversed; riding it forward");
        s->reversed = s->track && context.reversed && s->track->reversible;
        buildTrackStep(e, *s);
    });
    build.step([&e, context, s] {
        s->bike = RideSetup::loadBike(e, context);
        s->roster = loadRoster(e, context);
        if (!s->track || !s->bike || !s->roster || !s->built.path) return;
        // The seed deals the grid slots and nudges each rider within its slot.
        std::mt19937 random(context.seed);
        std::array<int, kRiders> slots{0, 1, 2, 3};
        std::shuffle(slots.begin(), slots.end(), random);
        std::uniform_real_distribution<float> nudge(-0.5f, 0.5f);
        const auto jitter = [&] { return Vec2(nudge(random), nudge(random)); };

        GameObject* player = nullptr;
        if (context.autopilot) {
            if (const RiderProfile* p = profileOfSkill(*s->roster, 2))
                player = computerRider(e, *s, *p, "Player", slots[0], jitter(), dressFor(context, slots[0], true));
        } else {
            const int toward = s->start + (s->end < s->start ? -1 : 1);
            const Quat facing = RideSetup::facingAlong(*s->built.path, s->start, toward);
            const Vec2 j = jitter();
            const float right = StartGrid::slot(slots[0]).x + j.x;
            const float back = StartGrid::slot(slots[0]).y + j.y;
            const Vec3 at = RideSetup::nodePosition(*s->built.path, s->start) + facing * Vec3(right, 0.0f, -back);
            const BikeParts parts = RideSetup::bike(e, *s->bike, at, facing, "Player", dressFor(context, slots[0], true));
            if (parts.root) {
                parts.control->activeControl = true;
                rescueOnFall(*parts.root, *s);
                player = parts.root;
            }
        }
        if (!player) return;
        RideTracker& tracker = RideSetup::tracker(e, s->built.path, s->start, s->end);
        tracker.addRider(*player, true);
        for (int skill = 1; skill < kRiders; ++skill) {
            const RiderProfile* p = profileOfSkill(*s->roster, skill);
            if (!p) continue;
            const int slot = slots[static_cast<size_t>(skill)];
            if (GameObject* rider = computerRider(e, *s, *p, p->name, slot, jitter(), dressFor(context, slot, false)))
                tracker.addRider(*rider, false);
        }
        cameraAndScreen(e, *player, s->track->name);
    });
}

} // namespace skid
