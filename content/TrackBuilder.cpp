/*
 * Turns a track's data into game objects under one "Track" root: tagged collider meshes for the
 * surfaces, a trigger at each path node, gates for the checkpoints and the finish, then boxes for
 * scenery and obstacles. The steps share the BuiltTrack they fill and one list of node places.
 * Their order matters: the path step lifts the places onto the ramps and fills the node list, and
 * the gates read both. Optional hooks receive each surface piece and prop once its collider is on.
 */
#include "content/TrackBuilder.h"

#include <string>

#include "ai/AI_Path.h"
#include "ai/Node_Speed_Info.h"
#include "content/NodePathLayout.h"
#include "content/TrackGeometry.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace skid {

namespace {

constexpr float kObstacleDensity = 150.0f;  // kg/m^3: light crates and barrels, not solid blocks

const char* partName(TrackMesh::Part part) {
    switch (part) {
    case TrackMesh::Part::Road: return "Road";
    case TrackMesh::Part::Verge: return "Verge";
    case TrackMesh::Part::Wall: return "Wall";
    case TrackMesh::Part::Ramp: return "Ramp";
    }
    // Reached only by a value outside the cases above.
    return "Road";
}

GameObject& child(Engine& engine, std::string name, GameObject& parent) {
    return engine.createObject(std::move(name), &parent.transform());
}

// A box trigger standing across the road at a node, facing along it.
GameObject& makeGate(Engine& engine, std::string name, std::string tag, GameObject& parent, const PathNodePlace& at,
                     float extraWidth, const TrackBuildOptions& options) {
    GameObject& gate = child(engine, std::move(name), parent);
    gate.setTag(std::move(tag));
    gate.transform().setPositionAndRotation(at.position, lookRotation(at.forward));
    const float height = options.triggerHeight;
    // The box is widened on both sides and raised by half its height, so it stands on the node
    // instead of being centred on it. A width of 10 with an extraWidth of 3 gives a gate 16 m
    // across.
    auto& box = gate.addComponent<BoxCollider>(Vec3(at.width + 2.0f * extraWidth, height, options.nodeTriggerDepth),
                                               Vec3(0.0f, 0.5f * height, 0.0f));
    box.isTrigger = true;
    return gate;
}

void buildSurfaces(Engine& engine, const TrackGeometry& geometry, const TrackBuildOptions& options, BuiltTrack& out) {
    int count = 0;
    for (TrackMesh& mesh : geometry.all()) {
        // The count runs through all parts, so names stay unique: Road_0_asphalt, then perhaps
        // Verge_1_grass.
        GameObject& piece = child(engine, std::string(partName(mesh.part)) + "_" + std::to_string(count++) + "_" +
                                              mesh.surface, *out.root);
        piece.setTag(mesh.surface);
        piece.addComponent<MeshCollider>(mesh.positions, mesh.indices);
        if (options.onMesh) options.onMesh(piece, mesh);
        out.surfaces.push_back(&piece);
    }
}

// Raises `places` in place, so the gates built from the same list later stand at the lifted
// heights too.
void buildPath(Engine& engine, const TrackData& track, std::vector<PathNodePlace>& places,
               const TrackGeometry& geometry, const TrackBuildOptions& options, BuiltTrack& out) {
    // A node on a ramp stands on its top: riders are reset 1 m above a node, and inside a
    // ramp they would be stuck.
    for (PathNodePlace& p : places) p.position.y += geometry.rampLift(p.distance, 0.0f);
    out.pathRoot = &child(engine, "Path", *out.root);
    out.path = &out.pathRoot->addComponent<AI_Path>();
    for (size_t k = 0; k < places.size(); ++k) {
        GameObject& node =
            makeGate(engine, "Node_" + std::to_string(k), "Player_Path", *out.pathRoot, places[k], track.verge.width, options);
        out.nodes.push_back(&node);
    }
    for (const TrackZone& zone : track.zones) {
        // at() throws for a node outside the path; a negative one turns into a huge index and
        // throws as well.
        auto& info = out.nodes.at(static_cast<size_t>(zone.node))->addComponent<Node_Speed_Info>();
        // The kind is carried over by its number, so both enumerations must keep matching values.
        info.operation = static_cast<Node_Speed_Info::typeOfSpeed>(zone.kind);
        info.breakTime = zone.breakTime;
    }
    // Assigned only after the loop has filled the list, so the path gets every node.
    out.path->nodes = out.nodes;
}

void buildGates(Engine& engine, const TrackData& track, const std::vector<PathNodePlace>& places,
                const TrackBuildOptions& options, BuiltTrack& out) {
    GameObject& group = child(engine, "Checkpoints", *out.root);
    for (size_t i = 0; i < track.checkpoints.size(); ++i) {
        const auto& at = places.at(static_cast<size_t>(track.checkpoints[i]));
        out.checkpoints.push_back(
            &makeGate(engine, "Checkpoint_" + std::to_string(i), "Player_CP", group, at, track.verge.width, options));
    }
    // The start is one of the path's own nodes, while the finish gets a gate of its own. With
    // startNode 2, endNode 40 and finishNode -1, a forward ride goes from 2 to 40 and a reversed
    // one from 40 to 2. A finishNode of 30 moves only the forward finish.
    out.start = out.nodes.at(static_cast<size_t>(options.reversed ? track.endNode : track.startNode));
    const int finishNode = options.reversed ? track.startNode : (track.finishNode >= 0 ? track.finishNode : track.endNode);
    out.finish = &makeGate(engine, "FinishLine", "FinCheckpoint", *out.root, places.at(static_cast<size_t>(finishNode)),
                           track.verge.width, options);
}

void buildProps(Engine& engine, const TrackGeometry& geometry, const std::vector<TrackProp>& props, bool obstacles,
                const TrackBuildOptions& options, BuiltTrack& out) {
    GameObject& group = child(engine, obstacles ? "Obstacles" : "Scenery", *out.root);
    int count = 0;
    for (const TrackProp& prop : props) {
        // The small slack keeps the last prop when adding up the steps overshoots `until` by a
        // rounding error: at 10, until 30, every 10 places props at 10, 20 and 30. Without a
        // positive `every`, the huge step ends the loop after one prop.
        for (float d = prop.at; d <= prop.until + 1e-3f; d += prop.every > 0.0f ? prop.every : 1e9f) {
            const CentreSample s = geometry.centreLine().at(d);
            GameObject& o = child(engine, prop.kind + "_" + std::to_string(count++), group);
            o.setTag(obstacles ? "Obstacle" : "Scenery");
            // The yaw is applied after the road's direction, so it turns the prop relative to the
            // road, not to the world.
            o.transform().setPositionAndRotation(geometry.surfacePoint(d, prop.offset),
                                                 lookRotation(s.forward) * euler(0.0f, prop.yaw, 0.0f));
            o.addComponent<BoxCollider>(prop.size, Vec3(0.0f, 0.5f * prop.size.y, 0.0f));
            if (obstacles) {
                // Held in place until a rider knocks it loose (the race makes it dynamic then).
                auto& body = o.addComponent<Rigidbody>();
                body.isKinematic = true;
                // A 1 m cube weighs 150 kg. The limits catch the extremes: a 0.3 m cube would come
                // to about 4 kg and gets 5, and a 2 x 1 x 1 m box would come to 300 and gets 200.
                body.mass = clamp(kObstacleDensity * prop.size.x * prop.size.y * prop.size.z, 5.0f, 200.0f);
            }
            if (options.onProp) options.onProp(o, prop, obstacles);
            out.props.push_back(&o);
        }
    }
}

} // namespace

BuiltTrack TrackBuilder::build(Engine& engine, const TrackData& track, const TrackBuildOptions& options) {
    BuiltTrack out;
    out.root = &engine.createObject("Track");
    const TrackGeometry geometry(track);
    auto places = layoutPathNodes(geometry.centreLine(), track.nodeSpacing);
    buildSurfaces(engine, geometry, options, out);
    buildPath(engine, track, places, geometry, options, out);
    buildGates(engine, track, places, options, out);
    // Both calls append to out.props, so the scenery comes first in it and the obstacles follow.
    buildProps(engine, geometry, track.scenery, false, options, out);
    buildProps(engine, geometry, track.obstacles, true, options, out);
    return out;
}

} // namespace skid
