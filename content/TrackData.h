#pragma once
// A track as the designer writes it in assets/data/tracks/*.json, after loading and
// validation. Distances along the road ("at", "from", "to") are metres of centre line from
// its first point; lateral offsets are metres to the right (+) or left (-) of the centre.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace skid {

struct TrackPoint {
    Vec2 position{0.0f};    // (x, z) on the ground plane, m
    float height = 0.0f;    // y of the road centre, m
    float width = 12.0f;    // road width, m
    float banking = 0.0f;   // degrees; positive lifts the right edge
    bool bridge = false;    // the road from this point to the next may pass over another part
};

// The road from control point `fromPoint` onwards (until the next run) has this surface.
struct SurfaceRun {
    int fromPoint = 0;
    std::string surface;
};

// A wedge on the road rising over `length` to `height`: a jump when it ends in the air. A
// hump rises over the first half and falls over the second, so it can be ridden both ways
// (a wedge's back face is a wall to a bike coming the other way).
struct TrackRamp {
    enum class Shape { Wedge, Hump };
    Shape shape = Shape::Wedge;
    float at = 0.0f;        // m along the centre line where it starts
    float length = 8.0f;    // m
    float height = 1.5f;    // m at its lip
    float width = 6.0f;     // m
    float offset = 0.0f;    // m right of the centre
    std::string surface = "street";
};

struct TrackWall {
    enum class Side { Left, Right, Both };
    float from = 0.0f;  // m along the centre line
    float to = 0.0f;
    Side side = Side::Both;
    float height = 1.2f;  // m above the road edge
};

struct TrackVerge {
    float width = 0.0f;          // m beyond each road edge; 0 means no verge
    std::string surface = "grass";
    float drop = 0.3f;           // m the outer edge lies below the road edge
};

// A solid thing beside or on the road: scenery (trees, buildings) or an obstacle (barrels,
// cones). `every` > 0 repeats it every so many metres up to `until`.
struct TrackProp {
    std::string kind;
    float at = 0.0f;
    float offset = 0.0f;
    Vec3 size{1.0f};       // m, (right, up, forward) in the road's frame
    float yaw = 0.0f;      // degrees relative to the road direction
    float every = 0.0f;
    float until = 0.0f;
};

struct TrackZone {
    int node = 0;
    int kind = 0;          // Node_Speed_Info::typeOfSpeed value, 0 ... 7
    float breakTime = 0.0f;  // s
};

struct TrackData {
    std::string file;       // where it was loaded from, for messages
    std::string name;
    bool closed = false;    // the last point joins the first
    bool reversible = false;  // the node path also serves races ridden backwards
    float nodeSpacing = 10.0f;    // m between path nodes (evened out over the length)
    float sampleSpacing = 2.0f;   // m between cross-sections of the road mesh

    std::vector<TrackPoint> points;
    std::vector<SurfaceRun> surfaces;
    std::vector<TrackRamp> ramps;
    std::vector<TrackWall> walls;
    TrackVerge verge;
    std::vector<TrackProp> scenery;
    std::vector<TrackProp> obstacles;
    std::vector<TrackZone> zones;
    std::vector<int> checkpoints;  // node indices of the "Player_CP" triggers
    int startNode = 0;
    int endNode = 0;
    int finishNode = -1;           // "FinCheckpoint" trigger; -1 = at the end node

    // The surface of the road starting at control point `point`.
    const std::string& surfaceAt(int point) const;
};

} // namespace skid
