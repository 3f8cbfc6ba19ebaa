#pragma once
// Turns a loaded track into scene objects in an Engine: the road, verges, walls and ramps as
// static mesh colliders tagged with their surface; the node path (an AI_Path root with one
// "Node_k" child per node, each carrying its own "Player_Path" trigger and, where the track
// says so, a speed zone); the "Player_CP" checkpoint triggers and the "FinCheckpoint" finish
// trigger; scenery and obstacles as box colliders.
//
// Nothing here draws. Whoever renders attaches meshes through the two hooks (called once per
// piece with the object it belongs to), so the builder runs headless as it is.
#include <functional>
#include <vector>

#include "content/TrackData.h"
#include "content/TrackMesh.h"

namespace skid {

class AI_Path;
class Engine;
class GameObject;

struct TrackBuildOptions {
    // A race ridden towards lower node indices: the finish trigger stands at the start node.
    bool reversed = false;
    // Height of the path, checkpoint and finish triggers above the road, m.
    float triggerHeight = 8.0f;
    // Length of a node trigger along the road, m: long enough that a bike at top speed
    // (about 1.6 m per fixed step) cannot step over it.
    float nodeTriggerDepth = 3.0f;
    std::function<void(GameObject&, const TrackMesh&)> onMesh;
    std::function<void(GameObject&, const TrackProp&, bool isObstacle)> onProp;
};

struct BuiltTrack {
    GameObject* root = nullptr;      // "Track"
    GameObject* pathRoot = nullptr;  // "Path", carries the AI_Path
    AI_Path* path = nullptr;
    std::vector<GameObject*> nodes;
    std::vector<GameObject*> checkpoints;
    GameObject* start = nullptr;   // the node the race starts from (the end node when reversed)
    GameObject* finish = nullptr;
    std::vector<GameObject*> surfaces;  // road runs, verges, walls, ramps
    std::vector<GameObject*> props;     // scenery, then obstacles
};

class TrackBuilder {
public:
    static BuiltTrack build(Engine& engine, const TrackData& track, const TrackBuildOptions& options = {});
};

} // namespace skid
