#pragma once
// The pieces both rides are made of: the sky and the sun, a track with its looks, a dressed
// bike, the chase camera with the listener on it, the dashboard with its touch buttons, and
// the ride's status object. Every piece works headless: the same objects are built, only
// nothing is drawn.
#include <optional>
#include <string>

#include "content/BikeLook.h"
#include "content/DashboardLayout.h"
#include "content/RiderRoster.h"
#include "content/TrackBuilder.h"
#include "content/TrackData.h"
#include "content/TrackWorld.h"
#include "platform/core/Math.h"
#include "vehicle/BikeDescription.h"
#include "vehicle/BikeFactory.h"

namespace skid {

class AI_Path;
class BikeCamera;
class SoundBank;
class SurfaceTable;
struct EffectsData;
class Engine;
class GameObject;
class Player_Bonuses;
class RideTracker;
class SceneBuild;
struct RiderKit;
struct myAchievements;
struct GameContext;

class RideSetup {
public:
    // Walls and tall scenery sit on this layer: they block the chase camera's view.
    static constexpr int kSightBlockLayer = 9;

    // The sky and the sun of a track's world (the default world's when there is no track); lamps
    // lose their light on sunlit ground as the effects' data says.
    static void skyAndSun(Engine& e, const TrackWorld& world = {}, const EffectsData* effects = nullptr);
    // The one mesh of every tyre's skid marks, in the effects' colour and darkness.
    static void skidmarks(Engine& e, const EffectsData* effects);
    // The data of a ride. A file that is refused (or a number its index does not have, or a
    // surface the game's surface table lacks) refuses the build with the file, field and
    // reason, and the answer is empty.
    static std::optional<TrackData> loadTrack(SceneBuild& build, const std::string& path, const SurfaceTable* surfaces);
    // Track context.track of the tracks' index, checked against context.reversed.
    static std::optional<TrackData> loadChosenTrack(SceneBuild& build, const GameContext& context);
    // Bike context.bike of the bikes' index.
    static std::optional<BikeDescription> loadBike(SceneBuild& build, const GameContext& context);
    static std::optional<RiderRoster> loadRoster(SceneBuild& build, const GameContext& context);
    static std::optional<RiderKit> loadRider(SceneBuild& build, const GameContext& context);
    // Where the data files are.
    static std::string tracksFolder(const std::string& assetsDir) { return assetsDir + "/data/tracks"; }
    static std::string bikesFolder(const std::string& assetsDir) { return assetsDir + "/data/bikes"; }
    static std::string rosterFile(const std::string& assetsDir) { return assetsDir + "/data/ai/riders.json"; }
    static std::string levelsFile(const std::string& assetsDir) { return assetsDir + "/data/levels.json"; }

    // The track with its looks, in its world (land, props, race marks, the boundary).
    static BuiltTrack buildTrack(Engine& e, const TrackData& track, const TrackWorld& world, bool reversed,
                                 const SurfaceTable* surfaces);
    // How one bike is dressed: its colours, its rider and, when the game has its clips, its
    // effects.
    struct Dress {
        BikeColours colours;
        const SoundBank* sounds = nullptr;  // none: no sounds, lights or particles (tests)
        const SurfaceTable* surfaces = nullptr;  // the road surfaces its wheels know
        const EffectsData* effects = nullptr;    // the look of its effects; none: the code's own
        bool ownBike = false;               // the player's bike is heard at the listener
        uint32_t seed = 1;                  // its particles' random stream
        const PoliceKitDescription* police = nullptr;  // a police bike: its livery, lights and siren
        const RiderKit* rider = nullptr;    // none: the bike rides without a rider
        const BikeDescription* bike = nullptr;  // where the rider meets it (bike() sets it)
        int skin = 0;                       // which of the rider kit's skins he wears
    };
    // A bike from the factory with its looks, its rider, a side view for the camera and its
    // effects; the player's own bike also takes its saved upgrades.
    static BikeParts bike(Engine& e, const BikeDescription& d, const Vec3& at, const Quat& facing,
                          const std::string& name, const Dress& dress);
    // Looks, a side view and effects for a bike the factory made elsewhere (computer riders).
    static void dress(Engine& e, GameObject& bikeRoot, const Dress& dress);

    // The node `index` of the path standing `lift` m above the road, facing the next node.
    static Vec3 nodePosition(const AI_Path& path, int index, float lift = 1.0f);
    static Quat facingAlong(const AI_Path& path, int index, int towards);

    // The chase camera on the bike, with the feel of speed on it: shake, the boost's punch and
    // streaks, and the wind (heard when the game's sounds are given).
    static BikeCamera& chaseCamera(Engine& e, GameObject& bikeRoot, const EffectsData* effects = nullptr,
                                   const SoundBank* sounds = nullptr);
    // The riding screen for this bike, when the engine has a UI. Its touch buttons come and go
    // as the effects say (a TouchButtonFade on the canvas), with the key hints.
    static std::optional<DashboardWidgets> dashboard(Engine& e, BikeCamera& camera, GameObject& bikeRoot,
                                                     const std::string& title, const EffectsData* effects = nullptr);
    // The riding bonuses of the player's bike, with their displays on `screen` when it has one
    // (the air-time display pops with the kit's display animation).
    static Player_Bonuses& bonuses(Engine& e, GameObject& bikeRoot, const myAchievements& ids,
                                   const DashboardWidgets* screen, const RiderKit* kit);
    static RideTracker& tracker(Engine& e, AI_Path* path, int startIndex, int endIndex);

    // Colours that tell riders apart, and the skin a computer rider wears (the player's is 0).
    static BikeColours colours(int rider);
    static int skin(int rider, bool ownBike);
};

} // namespace skid
