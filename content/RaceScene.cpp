/*
 * Assembles a playable race in four steps that share one RaceState: load and check the data, build
 * the track, put the riders on the grid, then add the camera, the managers and the screens. The
 * order matters, since each step reads what the earlier ones stored. A step that lacks its input
 * returns early instead of failing: refused data leaves the level table empty, which stops the
 * riders and the managers, while the track step still sets up sky and sun. The last step connects
 * everything to Menu_Manager, Rank_Manager and Race_Manager on one object, and the buttons of the
 * race screens call into Menu_Manager.
 */
#include "content/RaceScene.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "ai/AI_Movement.h"
#include "ai/AI_Path.h"
#include "content/AdObjects.h"
#include "content/ComputerRiderBuilder.h"
#include "content/DashboardLayout.h"
#include "content/GameCatalogue.h"
#include "content/GarageCatalogue.h"
#include "content/GameContext.h"
#include "content/LevelTable.h"
#include "content/RaceHudLayout.h"
#include "content/RideSetup.h"
#include "content/RiderKit.h"
#include "content/RiderRoster.h"
#include "content/StartGrid.h"
#include "content/TrackWorldBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiNarrowVariant.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "race/Checkpoint_Rotater.h"
#include "race/FinishBrake.h"
#include "race/GridSlot.h"
#include "race/Menu_Manager.h"
#include "race/Obstacle_Triggers.h"
#include "progress/Player_DB.h"
#include "race/RaceStatus.h"
#include "race/Race_Manager.h"
#include "race/Rank_Manager.h"
#include "race/PlayerLastTop.h"
#include "race/RaceAutopilot.h"
#include "race/Starting_Effect.h"
#include "race/playerPosition.h"
#include "vehicle/BikeCamera.h"
#include "vehicle/BikeControl.h"
#include "vehicle/TouchButtonFade.h"

namespace skid {

namespace {

constexpr float kFallHeight = 10.0f;

// Carries results from step to step. The optionals and pointers start empty, and the later steps
// test them to see whether the earlier ones succeeded.
struct RaceState {
    std::map<std::string, TrackData> tracks;
    std::optional<RiderRoster> roster;
    // Also the sign that the race may go on: it is emptied when any required data was refused.
    std::optional<LevelTable> table;
    int level = 0;
    // Its path is null until the track step has run, and the riders are not built without it.
    BuiltTrack built;
    std::optional<BikeDescription> bike;          // the player's
    std::optional<BikeDescription> opponentBike;  // every computer rider rides the first bike
    int bikeChoice = 0;
    std::optional<GarageCatalogue> catalogue;     // the garage's colours of the bikes and its rider skins
    std::optional<RiderKit> rider;                // the rider on every bike
    // Indexed by bike choice, with null for bikes that were not built. Choice 3 gives {null, null,
    // null, bike}.
    std::vector<GameObject*> playerBikes;
    // Only the riders that were really built, in grid order.
    std::vector<GameObject*> opponents;
    GameObject* manager = nullptr;
};

// The whole ride data, checked as one: a refused file refuses the race.
bool loadData(SceneBuild& build, const GameContext& context, RaceState& s) {
    LoadResult<GameCatalogue> data = GameCatalogue::load(context.assetsDir, context.surfaces);
    if (!data.ok()) {
        build.refuse(data.error());
        return false;
    }
    // The parts are moved out, not copied, so data must not be read for them again below.
    s.tracks = std::move(data.value().trackNamed);
    s.roster = std::move(data.value().roster);
    s.table = std::move(data.value().levels);
    s.rider = RideSetup::loadRider(build, context);
    // By now the table is already stored, so returning false is what makes the caller drop it
    // again.
    if (!s.rider) return false;
    // Without the garage's catalogue the race still runs, on the command line's bike in a plain suit.
    auto garage = GarageCatalogue::loadFile(context.assetsDir + "/data/garage.json", RideSetup::bikesFolder(context.assetsDir));
    if (garage.ok()) s.catalogue = std::move(garage.value());
    else build.engine().log().error(garage.error().message());
    return true;
}

// The menu's choice, else the command line's; a level the table does not have starts the
// picker on level 0's track.
int levelToBuild(const GameContext& context, int levels) {
    // The command line's level counts only when no Player_DB exists; otherwise its levelChoice
    // replaces it, even when both are set. The result is a usable index: with 10 levels, -1 and 12
    // both become 0 and 9 stays 9.
    int level = context.level.value_or(0);
    if (const Player_DB* holder = Player_DB::_Instance()) level = holder->levelChoice;
    return level >= 0 && level < levels ? level : 0;
}

// Collects what every bike's look and sound needs, for the player and the computer riders alike.
// The bike, the police part and the garage's colours are added by the callers where they apply.
RideSetup::Dress dressFor(const GameContext& context, const RaceState& s, int slot, bool ownBike) {
    RideSetup::Dress d;
    d.colours = RideSetup::colours(slot);
    d.sounds = context.sounds;
    d.surfaces = context.surfaces;
    d.effects = context.effects;
    d.ownBike = ownBike;
    // Gives each slot its own seed and keeps neighbouring races apart: race seed 7 gives 28 to 31
    // for slots 0 to 3, and race seed 8 begins at 32. That holds for up to four slots.
    d.seed = context.seed * 4u + static_cast<uint32_t>(slot);
    // Points into RaceState, so the dress must not be used after the state is gone.
    d.rider = s.rider ? &*s.rider : nullptr;
    d.skin = RideSetup::skin(slot, ownBike);
    return d;
}

// Sets the bike's final starting pose and records the same offset in its GridSlot. Slot 0 is the
// player's; computer riders use 1 upwards.
void placeOnGrid(GameObject& bike, const AI_Path& path, const LevelRecord& level, int slot) {
    GridSlot& grid = bike.addComponent<GridSlot>();
    grid.right = StartGrid::slot(slot).x;
    grid.back = StartGrid::slot(slot).y;
    // The neighbouring node in riding direction gives the heading: from start node 10 the bike
    // looks at node 11, or at node 9 on a reversed level.
    const int toward = level.startPoint + (level.reversed() ? -1 : 1);
    const Quat facing = RideSetup::facingAlong(path, level.startPoint, toward);
    // The offset is turned by the facing before it is added, so right and back are meant as the
    // rider sees them. A slot with right 2 and back 5 becomes (2, 0, -5) in the bike's frame,
    // which keeps the grid in line with the road in either direction.
    bike.transform().setPositionAndRotation(
        RideSetup::nodePosition(path, level.startPoint) + facing * Vec3(grid.right, 0.0f, -grid.back), facing);
}

// Three fly-in points round the bike, from far ahead to just behind it.
void addCamPoints(Engine& e, GameObject& bike) {
    // A child of the bike, so the points move and turn with it when it is put on the grid
    // afterwards.
    GameObject& points = e.createObject("Cam_Points", &bike.transform());
    const std::array<Vec3, 3> at{Vec3(-6.0f, 2.5f, 9.0f), Vec3(5.0f, 1.6f, 3.0f), Vec3(0.0f, 2.2f, -5.5f)};
    for (size_t k = 0; k < at.size(); ++k) {
        GameObject& p = e.createObject("CamPoint_" + std::to_string(k), &points.transform());
        p.transform().setLocalPosition(at[k]);
        // Every point looks at the same spot on the bike, (0, 0.8, 0.6). From the last one, (0,
        // 2.2, -5.5), the direction is (0, -1.4, 6.1): forward and slightly down.
        p.transform().setLocalRotation(lookRotation(Vec3(0.0f, 0.8f, 0.6f) - at[k]));
    }
}

// Builds the player's bike in one of two ways, ridden by a computer rider under autopilot or by
// the player, and then gives both the same tag, progress tracking and grid place. Returns null
// when no bike could be built. It needs s.bike, the roster and the built path.
GameObject* playerBike(Engine& e, const GameContext& context, RaceState& s, const LevelData& level) {
    const LevelRecord& rec = level.record;
    const BikeDescription& bike = *s.bike;
    RideSetup::Dress dress = dressFor(context, s, 0, true);
    // The rider wears the skin the garage's rider choice names; his suit is painted with it.
    if (const Player_DB* holder = Player_DB::_Instance()) dress.skin = holder->skinChoice;
    // In the colours the garage shows it in.
    if (s.catalogue && s.bikeChoice < static_cast<int>(s.catalogue->bikes.size())) {
        const GarageBike& shown = s.catalogue->bikes[static_cast<size_t>(s.bikeChoice)];
        // Only body and stripe are taken from the garage; the remaining colours stay those of slot
        // 0.
        dress.colours.body = shown.colours.body;
        dress.colours.stripe = shown.colours.stripe;
    }
    if (bike.police) dress.police = &*bike.police;
    GameObject* root = nullptr;
    if (context.autopilot) {
        // The computer rider of the middle row rides the player's bike.
        const RiderProfile* profile = nullptr;
        // Takes the first rider with skill 2 and falls back on the first in the roster when there
        // is none, so the roster must not be empty.
        for (const RiderProfile& p : s.roster->riders)
            if (p.skill == 2 && !profile) profile = &p;
        if (!profile) profile = &s.roster->riders.front();
        // A copy, so renaming this rider does not alter the roster, which the opponents are looked
        // up in next.
        RiderProfile mine = *profile;
        mine.name = "Player";
        const ComputerRider made = ComputerRiderBuilder::build(e, bike, mine, *s.built.path, rec.startPoint, rec.endPoint);
        root = made.root;
        // ComputerRiderBuilder makes the bike without its dress, so it is added here, and the
        // dress needs to know the bike. The other branch passes both in one call.
        dress.bike = &bike;
        if (root) RideSetup::dress(e, *root, dress);
    } else {
        // This pose is provisional, on the start node with no turn; placeOnGrid below sets the
        // real one.
        root = RideSetup::bike(e, bike, RideSetup::nodePosition(*s.built.path, rec.startPoint), Quat(1, 0, 0, 0), "Player",
                               dress).root;
    }
    if (!root) return nullptr;
    root->setTag("Player");
    addCamPoints(e, *root);
    // Follows the player along the path between the level's start and end nodes. The reference is
    // used again further down, after more components have been added to the same bike.
    playerPosition& progress = root->addComponent<playerPosition>();
    progress.referencePath = s.built.path;
    progress.fallHieght = kFallHeight;
    progress.startIndex = rec.startPoint;
    progress.endIndex = rec.endPoint;
    if (context.sounds) {
        // The rider's own chime, heard at the listener as the rider's own engine is.
        AudioSource& chime = root->addComponent<AudioSource>(context.sounds->clip("checkpoint"));
        chime.setSpatial(false);
        // Set only when there is a sound bank; without one the tracker keeps its default and no
        // source is added.
        progress.cpAS = &chime;
    }
    placeOnGrid(*root, *s.built.path, rec, 0);
    root->addComponent<FinishBrake>();
    root->addComponent<PlayerLastTop>().tracker = &progress;
    return root;
}

// Builds the level's computer riders behind the player's slot. All of them ride opponentBike,
// whatever the player chose.
void opponents(Engine& e, const GameContext& context, RaceState& s, const LevelData& level) {
    const LevelRecord& rec = level.record;
    int slot = 1;
    for (const LevelOpponent& o : level.opponents) {
        // Starts from a default profile, which stays in use if no roster name matches. If a name
        // occurs twice, the later entry wins.
        RiderProfile profile;
        for (const RiderProfile& p : s.roster->riders)
            if (p.name == o.rider) profile = p;
        // Rows count from 0 and skills from 1, so row 0 is skill 1. The level's difficulty
        // replaces the skill the roster gave this rider.
        profile.skill = o.difficultyRow + 1;
        const ComputerRider made =
            ComputerRiderBuilder::build(e, *s.opponentBike, profile, *s.built.path, rec.startPoint, rec.endPoint);
        // A rider that could not be built uses up no slot: if the second of three fails, the third
        // takes slot 2 and the grid has no hole.
        if (!made.root) continue;
        placeOnGrid(*made.root, *s.built.path, rec, slot);
        RideSetup::Dress dress = dressFor(context, s, slot, false);
        dress.bike = &*s.opponentBike;
        RideSetup::dress(e, *made.root, dress);
        // The brake is told which movement component drives this bike, so it can act on a computer
        // rider.
        made.root->addComponent<FinishBrake>().driver = made.movement;
        s.opponents.push_back(made.root);
        ++slot;
    }
}

// Spinning rings over the road where the checkpoints are.
void checkpointMarkers(Engine& e, const BuiltTrack& built) {
    // One mesh and one material serve all the markers.
    auto mat = BikeLook::material({1.0f, 0.75f, 0.1f, 1.0f}, 0.4f);
    auto ring = std::make_shared<Mesh>(MeshBuilder::torus(6.5f, 0.35f, 40, 8));
    for (GameObject* cp : built.checkpoints) {
        GameObject& marker = e.createObject("CheckpointMarker", &cp->transform());
        // The ring reaches 6.5 + 0.35 = 6.85 below its centre, so at 7.2 it clears the
        // checkpoint's origin by 0.35. Change the radius and this height together.
        marker.transform().setLocalPosition(Vec3(0.0f, 7.2f, 0.0f));  // its foot just above the road
        GameObject& spin = e.createObject("Ring", &marker.transform());
        // The ring stands across the road (its axis along the road) and spins about that axis.
        spin.addComponent<MeshRenderer>(ring, mat).castShadows = false;
        marker.addComponent<Checkpoint_Rotater>();
    }
}

// A trigger a little larger than each loose obstacle knocks it away when the player comes.
void looseObstacles(Engine& e, const BuiltTrack& built) {
    // Only props tagged Obstacle get a zone; the fixed scenery is passed over.
    for (GameObject* prop : built.props) {
        if (!prop->compareTag("Obstacle")) continue;
        const auto* box = prop->getComponent<BoxCollider>();
        GameObject& zone = e.createObject("ObstacleTrigger", &prop->transform());
        // The margin is 1.5 in total along each axis, 0.75 on either side: a box of 1 x 1 x 1 gets
        // a zone of 2.5. A prop without a box gets a 2.5 cube round its origin.
        const Vec3 size = box ? box->size + Vec3(1.5f) : Vec3(2.5f);
        auto& trigger = zone.addComponent<BoxCollider>(size, box ? box->center : Vec3(0.0f));
        // Makes the zone report contact without blocking; as a solid box it would stop the bike
        // before the obstacle is reached.
        trigger.isTrigger = true;
        zone.addComponent<Obstacle_Triggers>().target = prop;
    }
}

// Chevron boards before the bends, one set facing each riding direction.
void directionSigns(Engine& e, const BuiltTrack& built, Menu_Manager& mm) {
    // The four groups are made and handed over before the length check, so Menu_Manager has
    // objects to switch even on a track too short for signs.
    GameObject& forward = e.createObject("NormalDirectional");
    GameObject& reverse = e.createObject("ReverseDirectional");
    GameObject& forwardPoles = e.createObject("NormalDirectionPole");
    GameObject& reversePoles = e.createObject("ReverseDirectionPole");
    mm.NormalDirctional = &forward;
    mm.ReverseDirectional = &reverse;
    mm.NormalDirectionPole = &forwardPoles;
    mm.ReverseDirectionaPole = &reversePoles;
    const auto& nodes = built.nodes;
    if (nodes.size() < 12) return;
    auto board = BikeLook::material({0.95f, 0.8f, 0.1f, 1.0f}, 0.2f);
    auto pole = BikeLook::material({0.3f, 0.3f, 0.32f, 1.0f}, 0.4f);
    auto boardMesh = std::make_shared<Mesh>(MeshBuilder::box({2.4f, 0.9f, 0.08f}));
    auto poleMesh = std::make_shared<Mesh>(MeshBuilder::cylinder(0.06f, 1.6f, 8));
    // The direction from node k to the next in degrees, 0 along +z and 90 along +x. It reads node
    // k + 1, so k must not be the last.
    const auto heading = [&](size_t k) {
        const Vec3 d = nodes[k + 1]->transform().position() - nodes[k]->transform().position();
        return std::atan2(d.x, d.z) * 57.29578f;
    };
    // Far enough below zero for the first bend to pass the spacing test: at k = 4 the distance is
    // already 104.
    int lastSign = -100;
    // heading(k + 5) reads node k + 6, which sets the upper limit; starting at 4 keeps k - 2
    // inside the list. With 12 nodes, k takes the values 4 and 5.
    for (size_t k = 4; k + 6 < nodes.size(); ++k) {
        const float turn = deltaAngle(heading(k), heading(k + 5));
        // A bend counts when the road turns by at least 28 degrees over five nodes. Headings of 10
        // and 45 differ by 35 and qualify. After a sign at node 10 the next can come at 18 at the
        // earliest, so one long bend does not get a sign at every node.
        if (std::fabs(turn) < 28.0f || static_cast<int>(k) - lastSign < 8) continue;
        lastSign = static_cast<int>(k);
        // Riding forward the bend comes after node k; riding back it comes after node k + 5.
        for (int dir : {1, -1}) {
            // Signs stand a little before the bend as the rider meets it: for k = 10 at node 8
            // riding forward and at node 17 riding back. Near the end of the list, where k + 7
            // does not exist, the one for riding back moves to k + 5.
            const size_t at = dir > 0 ? k - 2 : k + 7 < nodes.size() ? k + 7 : k + 5;
            const Transform& node = nodes[at]->transform();
            // The same bend turns the other way when ridden backwards: 35 one way is -35 the
            // other.
            const float bend = dir > 0 ? turn : -turn;
            const Vec3 ahead = node.forward() * static_cast<float>(dir);
            const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), ahead));
            // On the outside of the bend, facing the riders coming.
            const Vec3 side = right * (bend > 0.0f ? 9.0f : -9.0f);
            const Vec3 base = node.position() + side;
            GameObject& p = e.createObject("Pole", &(dir > 0 ? forwardPoles : reversePoles).transform());
            // The pole is 1.6 high and placed by its middle, so raising it by half stands its foot
            // at the node's height.
            p.transform().setPosition(base + Vec3(0, 0.8f, 0));
            p.addComponent<MeshRenderer>(poleMesh, pole);
            GameObject& b = e.createObject("Chevron", &(dir > 0 ? forward : reverse).transform());
            b.transform().setPositionAndRotation(base + Vec3(0, 1.9f, 0), lookRotation(-ahead));
            b.addComponent<MeshRenderer>(boardMesh, board);
        }
    }
}

// The garage's riders' suits, by rider number; without a catalogue, one plain suit.
std::vector<std::shared_ptr<Material>> riderSkins(const RaceState& s) {
    // Never returns an empty list: a catalogue without riders ends up with the plain suit too. The
    // order is the catalogue's, because the skins are picked by number.
    std::vector<std::shared_ptr<Material>> out;
    if (s.catalogue)
        for (const GarageRider& r : s.catalogue->riders) out.push_back(BikeLook::material(r.suit, 0.35f));
    if (out.empty()) out.push_back(BikeLook::material(BikeColours{}.suit, 0.35f));
    return out;
}

// Adds a handler and leaves those already on the button in place. A null button is ignored.
void bind(UiButton* b, std::function<void()> fn) {
    if (b) b->onClick.push_back(std::move(fn));
}

// Builds the race screens and gives their widgets to the two managers. Without a UI system it
// returns at once, and the managers keep their defaults. The dashboard is optional: with a null
// dash only the race's own widgets are connected.
void wireScreens(Engine& e, RaceState& s, Menu_Manager& mm, Rank_Manager& rm, const DashboardWidgets* dash) {
    const UiSystem* ui = e.system<UiSystem>();
    if (!ui) return;
    std::vector<std::string> names;
    // In table order, because the picker's button i later chooses level i.
    for (const LevelData& l : s.table->levels) names.push_back(l.record.name);
    RaceHudWidgets w = RaceHudLayout::build(e, ui->sprites(), names);
    w.levelName->text = s.table->levels[static_cast<size_t>(s.level)].record.name;
    // The bike UI: the race's HUD together with the riding dashboard.
    GameObject& bikeUI = e.createObject("BikeUI");
    // The race HUD and the dashboard hang under one object, so Menu_Manager can show or hide both
    // at once through bikeUI.
    w.hud->transform().setParent(&bikeUI.transform(), false);
    if (dash) {
        dash->canvas->transform().setParent(&bikeUI.transform(), false);
        // Clear of the race button, which the touch layout makes taller.
        for (UiButton* b : {dash->handbrake, dash->boostButton})
            if (b) b->gameObject().getComponent<UiRect>()->anchoredPosition.y += 40.0f;
        // On a phone held upright the steering arrows close up so the brake fits beside them.
        dash->left->gameObject().addComponent<UiNarrowVariant>().narrowAt({0, 0}, {85, 110});
        dash->right->gameObject().addComponent<UiNarrowVariant>().narrowAt({0, 0}, {235, 110});
        // An empty holder for the steering arrows, which lets Menu_Manager switch both off
        // together. With no size of its own and anchors from corner to corner it spans the whole
        // canvas, so the arrows keep their places when moved under it.
        GameObject& steering = DashboardLayout::widget(e, "NoTiltControls", dash->canvas->transform(), {0, 0}, {0, 0}, {0, 0});
        steering.getComponent<UiRect>()->anchorMax = {1, 1};
        for (UiButton* b : {dash->left, dash->right}) b->transform().setParent(&steering.transform(), false);
        mm.noTiltControls = &steering;
        mm.raceBTN = dash->throttle->gameObject().getComponent<UiRect>();
        mm.TouchBrake = &dash->brake->gameObject();
        mm.brakeBTN = dash->brake->gameObject().getComponent<UiRect>();
        // In the tilt layout the brake sits where the left hand rests.
        GameObject& tiltBrake = DashboardLayout::widget(e, "TiltBrake", dash->canvas->transform(), {0, 0}, {130, 120}, {170, 170});
        DashboardLayout::image(tiltBrake, ui->sprites().roundButton, {1, 0.3f, 0.25f, 0.45f});
        UiText& label = tiltBrake.addComponent<UiText>();
        label.text = "BRAKE";
        label.fontSize = 30;
        label.bold = true;
        UiButton& tb = tiltBrake.addComponent<UiButton>();
        if (dash->brake) {
            UiButton* touch = dash->brake;
            // The tilt brake has no link to the bike: it passes press and release on to the
            // ordinary brake button, so both layouts brake through the same one. The pointer is
            // captured by value, as the local goes out of scope.
            tb.onPointerDown.push_back([touch](const UiPointer& p) { touch->pointerDown(p); });
            tb.onPointerUp.push_back([touch](const UiPointer& p) { touch->pointerUp(p); });
        }
        mm.TiltBrake = &tiltBrake;
        if (auto* fade = dash->canvas->getComponent<TouchButtonFade>()) fade->add(tb);
        DashboardLayout::addHint(*dash, "Esc", "pause");
    }
    mm.bikeUI = &bikeUI;
    mm.levelSelectionScreen = w.levelPicker;
    mm.gameOverScreen = w.result;
    mm.cpScreen1 = w.checkpointPage1;
    mm.raceScreen1 = w.sprintPage1;
    mm.videoAdUnavailUI = w.noVideoNotice;
    mm.screen1LostHeading = w.lostHeading1;
    mm.screen1WonHeading = w.wonHeading1;
    mm.lostHeading = w.lostHeading2;
    mm.wonHeading = w.wonHeading2;
    mm.positionText = w.position;
    mm.positionExtensionText = w.positionSuffix;
    mm.levelRewardText = w.levelReward;
    mm.bonusRewardText = w.bonusReward;
    mm.totalText = w.total;
    mm.victoryText = w.victory;
    mm.cpExtraTimeText = w.timeLeft;
    mm.cpRemarkText = w.remark;
    mm.star1 = w.stars[0];
    mm.star2 = w.stars[1];
    mm.star3 = w.stars[2];
    mm.starComplete = ui->sprites().star;
    // Menu_Manager has separate fields for the four lines, so their addresses are listed here to
    // fill them in a loop: row 0 goes to rank1Txt and timing1Txt.
    UiText** ranks[] = {&mm.rank1Txt, &mm.rank2Txt, &mm.rank3Txt, &mm.rank4Txt};
    UiText** times[] = {&mm.timing1Txt, &mm.timing2Txt, &mm.timing3Txt, &mm.timing4Txt};
    for (int k = 0; k < 4; ++k) {
        *ranks[k] = w.ranks[k];
        *times[k] = w.timings[k];
    }
    mm.screen2Circle = w.standingsCircle;
    mm.countDownText = w.countDown;
    mm.typeOfRaceText = w.raceKind;
    mm.pauseUI = w.pauseMenu;
    mm.nextButtonFirst = w.continueButton;
    mm.nextButtonSecond = w.nextRace2;
    mm.next2BTN = w.nextRace1;
    mm.RetryBTN = w.retry;
    mm.rewardAdsDoubleBTN = w.doubleReward;
    mm.resultPage1 = w.page1;
    mm.resultPage2 = w.page2;
    mm.tchImage = w.touchImage;
    mm.tiltImage = w.tiltImage;
    mm.RewardedSaveScreen = w.extraTimeOffer;
    mm.soundStatusText = w.soundStatus;
    mm.trialBikePurchasePrompt = w.trialPrompt;
    mm.checkpointMessageText = w.checkpointMessage;
    mm.checkpointMessageText->gameObject().setActive(false);

    rm.playerPositionText = w.positionLine;
    rm.playTimeText = w.clock;
    rm.playerPosKnob = w.playerKnob;
    rm.enemyKnobs = w.riderKnobs;
    // The same limits the knobs were created with, so they move within the bar's drawn length.
    rm.startY = w.barStartY;
    rm.endY = w.barEndY;

    // These were built active, so they are switched off here; otherwise they would lie over the
    // race from the start.
    for (GameObject* o : {w.pauseMenu, w.page2, w.noVideoNotice, w.levelPicker}) o->setActive(false);
    // The handlers outlive this function, so they copy this pointer and hold no reference to its
    // locals. Menu_Manager has to exist as long as the buttons can be pressed.
    Menu_Manager* m = &mm;
    bind(w.pauseButton, [m] { m->PauseGame(true); });
    bind(w.resume, [m] { m->PauseGame(false); });
    bind(w.pauseRetry, [m] { m->Replay(); });
    bind(w.pauseHome, [m] { m->HomePause(); });
    bind(w.soundToggle, [m] { m->ToggleSound(); });
    // 0 stands for touch and 1 for tilt.
    bind(w.touchSelector, [m] { m->SetControlsTo(0); });
    bind(w.tiltSelector, [m] { m->SetControlsTo(1); });
    bind(w.continueButton, [m] { m->NextGameResults(); });
    bind(w.nextRace1, [m] { m->PlayNextRace(); });
    bind(w.nextRace2, [m] { m->PlayNextRace(); });
    bind(w.retry, [m] { m->ReplayOnFail(); });
    bind(w.home, [m] { m->Home(); });
    bind(w.doubleReward, [m] { m->EarnDoublereward(); });
    bind(w.watchVideo, [m] { m->ExtraTimeGameButton(); });
    bind(w.decline, [m] { m->EndGameRewarded(); });
    bind(w.trialBuy, [m] { m->ConfimPurchasingTrialBike(); });
    bind(w.trialNo, [m] { m->ShowTrialBikePromptWindow(false); });
    for (size_t i = 0; i < w.levelButtons.size(); ++i) {
        // Each handler captures its own copy of the number, so every button keeps the level it was
        // made for.
        const int level = static_cast<int>(i);
        bind(w.levelButtons[i], [m, level] { m->ChooseLevel(level); });
    }
}

void buildData(SceneBuild& build, const GameContext& context, RaceState& s) {
    // Emptying the table is how failure reaches the later steps. It matters when the table itself
    // loaded but the rider did not: without the reset the race would be built with no rider.
    if (!loadData(build, context, s)) s.table.reset();
}

void buildTrack(SceneBuild& build, const GameContext& context, RaceState& s) {
    Engine& e = build.engine();
    if (!s.table) {
        // Even with no race the scene gets its sky and light before the step ends.
        RideSetup::skyAndSun(e);
        return;
    }
    // Stored for the later steps, which look up the same level for the grid, the records and the
    // screen texts.
    s.level = levelToBuild(context, static_cast<int>(s.table->levels.size()));
    const LevelData& level = s.table->levels[static_cast<size_t>(s.level)];
    // Makes this level's own version of the track it names. The lookup throws on an unknown name,
    // so every level's track has to be among those loaded.
    const TrackData track = LevelTable::trackFor(level, s.tracks.at(level.track));
    const TrackWorld world = TrackWorldBuilder::load(e, track, context.surfaces);
    RideSetup::skyAndSun(e, world, context.effects);
    // The markers and obstacles below read this result, and the riders need its path, so it comes
    // before them.
    s.built = RideSetup::buildTrack(e, track, world, level.reversed(), context.surfaces);
    RideSetup::skidmarks(e, context.effects);
    checkpointMarkers(e, s.built);
    looseObstacles(e, s.built);
}

void buildRiders(SceneBuild& build, const GameContext& context, RaceState& s) {
    Engine& e = build.engine();
    if (!s.table || !s.built.path) return;
    // Only the chosen bike is built; the others of the garage stay out of the scene.
    GameContext chosen = context;
    // As with the level, the menu's choice wins over the command line. It is changed in a copy,
    // since the context is shared and read-only.
    if (const Player_DB* holder = Player_DB::_Instance()) chosen.bike = holder->bikeChoice;
    s.bike = RideSetup::loadBike(build, chosen);
    GameContext first = context;
    first.bike = 0;
    s.opponentBike = RideSetup::loadBike(build, first);
    if (!s.bike || !s.opponentBike) return;
    // A negative choice counts as bike 0, which keeps the index and the list size below valid.
    s.bikeChoice = std::max(0, chosen.bike);
    const LevelData& level = s.table->levels[static_cast<size_t>(s.level)];
    if (GameObject* bike = playerBike(e, context, s, level)) {
        // One entry per bike up to the chosen one, so the choice itself is the index of the only
        // real bike.
        s.playerBikes.assign(static_cast<size_t>(s.bikeChoice) + 1, nullptr);
        s.playerBikes.back() = bike;
    }
    opponents(e, context, s, level);
}

void buildManager(Engine& e, const GameContext& context, RaceState& s) {
    // The empty test comes first because back() may not be called on an empty vector. Without a
    // player's bike there is no camera, manager or HUD, even if opponents were built.
    if (!s.table || s.playerBikes.empty() || !s.playerBikes.back()) return;
    GameObject& player = *s.playerBikes.back();
    BikeCamera& camera = RideSetup::chaseCamera(e, player, context.effects, context.sounds);
    // Lives on the camera's own object and is handed to Menu_Manager below as camSE.
    Starting_Effect& flyIn = camera.gameObject().addComponent<Starting_Effect>();
    AudioSource* finishSting = nullptr;
    if (context.sounds) {
        // Heard at the listener: the start lights are the race's, not a place on the track.
        const auto beep = [&](const char* clip) {
            AudioSource& source = camera.gameObject().addComponent<AudioSource>(context.sounds->clip(clip));
            source.setSpatial(false);
            return &source;
        };
        flyIn.countdownBeep = beep("countdown_beep");
        flyIn.goBeep = beep("countdown_go");
        finishSting = beep("finish_sting");
        // Lets the finish sound be heard even when the listener's volume is turned down.
        finishSting->setIgnoresListenerVolume(true);
    }
    const std::optional<DashboardWidgets> dash = RideSetup::dashboard(e, camera, player, "", context.effects);
    if (dash) dash->title->gameObject().setActive(false);
    RideSetup::bonuses(e, player, context.achievements, dash ? &*dash : nullptr, s.rider ? &*s.rider : nullptr);

    GameObject& manager = e.createObject("GameManager");
    Rank_Manager& rm = manager.addComponent<Rank_Manager>();
    Menu_Manager& mm = manager.addComponent<Menu_Manager>();
    Race_Manager& marker = manager.addComponent<Race_Manager>();
    manager.addComponent<RaceStatus>();
    if (context.autopilot) manager.addComponent<RaceAutopilot>();
    mm.theBikeCam = &camera;
    mm.camSE = &flyIn;
    mm.finishSting = finishSting;
    // Tells Menu_Manager which level's track stands in the scene.
    mm.builtLevel = s.level;
    // Set only when the command line named a level; otherwise Menu_Manager keeps its own default.
    if (context.level) mm.chooseOnStart = *context.level;
    mm.seed = context.seed;
    mm.achievements = context.achievements;
    mm.playerSkins = riderSkins(s);
    mm.customBikeChoice = s.bikeChoice;
    // The null entries are copied too, so customBikeChoice still finds the right bike by index.
    for (GameObject* b : s.playerBikes) mm.playerBikes.push_back(b ? b->getComponent<BikeControl>() : nullptr);
    for (size_t i = 0; i < s.table->levels.size(); ++i) {
        // A copy, so the scene's own objects are added without touching the loaded table.
        LevelRecord rec = s.table->levels[i].record;
        // Only the level in the scene has obstacles and riders to point at; the other records
        // carry just their table values.
        if (static_cast<int>(i) == s.level) {
            rec.obstacles = s.built.root ? s.built.root->transform().find("Obstacles") ?
                            &s.built.root->transform().find("Obstacles")->gameObject() : nullptr : nullptr;
            rec.opponents = s.opponents;
        }
        mm.allLevels.push_back(rec);
    }
    // In the same order as the opponents in the level's record, so name i belongs to rider i.
    for (GameObject* o : s.opponents) mm.botNames.push_back(o->name());
    const LevelRecord& current = mm.allLevels[static_cast<size_t>(s.level)];
    marker.startPoint = current.startPoint;
    marker.endPoint = current.endPoint;
    directionSigns(e, s.built, mm);
    wireScreens(e, s, mm, rm, dash ? &*dash : nullptr);
    AdObjects::build(e, context.ads, nullptr);
    // Headless and in tests the countdown text is not drawn; without a UI the race still runs.
    (void)manager;
}

} // namespace

// Only queues the steps; each captures the context by value, so it does not depend on the caller's
// copy when it runs later. The state is held by shared pointer and lives until the last step lets
// go of it. build and the engine are held by reference and must outlast the steps.
void RaceScene::build(SceneBuild& build, const GameContext& context) {
    Engine& e = build.engine();
    auto s = std::make_shared<RaceState>();
    // Four steps: a load behind the menu's loading screen moves its bar after each.
    build.step([&build, context, s] { buildData(build, context, *s); });
    build.step([&build, context, s] { buildTrack(build, context, *s); });
    build.step([&build, context, s] { buildRiders(build, context, *s); });
    build.step([&e, context, s] { buildManager(e, context, *s); });
}

} // namespace skid
