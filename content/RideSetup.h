#pragma once
// The pieces both rides are made of: the sky and the sun, a track with its looks, a dressed
// bike, the chase camera with the listener on it, the dashboard with its touch buttons, and
// the ride's status object. Every piece works headless: the same objects are built, only
// nothing is drawn.
#include <optional>
#include <string>
#include <vector>

#include "content/BikeLook.h"
#include "content/DashboardLayout.h"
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
class Engine;
class GameObject;
class RideTracker;
struct GameContext;

class RideSetup {
public:
    // Walls and tall scenery sit on this layer: they block the chase camera's view.
    static constexpr int kSightBlockLayer = 9;

    // The sky and the sun of a track's world (the default world's when there is no track).
    static void skyAndSun(Engine& e, const TrackWorld& world = {});
    // Loads a data file, logging the loader's message on failure.
    static std::optional<TrackData> loadTrack(Engine& e, const std::string& path);
    static std::optional<BikeDescription> loadBike(Engine& e, const GameContext& context);
    // Track files of the data folder, sorted by name.
    static std::vector<std::string> trackFiles(const GameContext& context);

    // The track with its looks, in its world (land, props, race marks, the boundary).
    static BuiltTrack buildTrack(Engine& e, const TrackData& track, const TrackWorld& world, bool reversed);
    // How one bike is dressed: its colours and, when the game has its clips, its effects.
    struct Dress {
        BikeColours colours;
        const SoundBank* sounds = nullptr;  // none: no sounds, lights or particles (tests)
        bool ownBike = false;               // the player's bike is heard at the listener
        uint32_t seed = 1;                  // its particles' random stream
    };
    // A bike from the factory with its looks, a side view for the camera and its effects.
    static BikeParts bike(Engine& e, const BikeDescription& d, const Vec3& at, const Quat& facing,
                          const std::string& name, const Dress& dress);
    // Looks, a side view and effects for a bike the factory made elsewhere (computer riders).
    static void dress(Engine& e, GameObject& bikeRoot, const Dress& dress);

    // The node `index` of the path standing `lift` m above the road, facing the next node.
    static Vec3 nodePosition(const AI_Path& path, int index, float lift = 1.0f);
    static Quat facingAlong(const AI_Path& path, int index, int towards);

    static BikeCamera& chaseCamera(Engine& e, GameObject& bikeRoot);
    // The riding screen for this bike, when the engine has a UI.
    static std::optional<DashboardWidgets> dashboard(Engine& e, BikeCamera& camera, GameObject& bikeRoot,
                                                     const std::string& title);
    static RideTracker& tracker(Engine& e, AI_Path* path, int startIndex, int endIndex);

    // Colours that tell riders apart.
    static BikeColours colours(int rider);
};

} // namespace skid
