#pragma once
// Gives a built track its looks: a render mesh for every road, verge, wall and ramp piece and
// a primitive for every prop, sharing one material per surface or prop kind. Hook it into
// the builder with install(); without it the track is built headless and invisible.
#include <map>
#include <memory>
#include <string>

#include "content/TrackBuilder.h"

namespace skid {

class Material;
class SurfaceTable;

class TrackVisuals {
public:
    // Road, verge and ramp pieces take their surface's look from the table; without one they
    // are a neutral grey.
    explicit TrackVisuals(const SurfaceTable* surfaces = nullptr) : surfaces_(surfaces) {}

    // Sets the builder's hooks to this object, which must outlive the build call.
    void install(TrackBuildOptions& options);

    void addMesh(GameObject& piece, const TrackMesh& mesh);
    void addProp(GameObject& object, const TrackProp& prop, bool isObstacle);

private:
    std::shared_ptr<Material> material(const std::string& key);

    const SurfaceTable* surfaces_ = nullptr;
    std::map<std::string, std::shared_ptr<Material>> materials_;
};

} // namespace skid
