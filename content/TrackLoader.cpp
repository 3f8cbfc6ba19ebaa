/*
 * Turns the JSON of a track into a checked TrackData or a refusal. The three entry points hand the
 * same readTrack() to the document helpers; it runs the readers in a fixed order, each filling its
 * part of one TrackData and failing on bad input. Points come first, then the checks on the road's
 * shape, then one measuring of the centre line, whose length bounds ramps, walls and props and
 * whose node count bounds zones and race nodes. readProps() offers the prop reader alone, for a
 * road length the caller gives.
 */
#include "content/TrackLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "content/CentreLine.h"
#include "content/TrackLimits.h"
#include "platform/core/JsonFile.h"
#include "content/NodePathLayout.h"

namespace skid {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Without std::fixed the precision would count significant digits: 12.34 gives "12.3" here but
// would print as "1e+01".
std::string formatMetres(float v) {
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << v;
    return s.str();
}

// The position is read without a fallback, while height, width and banking fall back to
// `defaults`, which readPoints() updates from point to point. The bridge mark is not inherited:
// each point has to carry its own.
TrackPoint readPoint(const JsonReader& r, const TrackPoint& defaults) {
    TrackPoint p = defaults;
    p.position = r.vec2("pos", TrackLimits::position);
    p.height = r.number("height", defaults.height, TrackLimits::height);
    p.width = r.number("width", defaults.width, TrackLimits::width);
    p.banking = r.number("banking", defaults.banking, TrackLimits::banking);
    p.bridge = r.boolean("bridge", false);
    return p;
}

// The road's length along its control points, which the curve through them follows closely.
double polylineLength(const TrackData& t) {
    double length = 0.0;
    const auto at = [&](size_t i) { return Vec3(t.points[i].position.x, t.points[i].height, t.points[i].position.y); };
    for (size_t i = 1; i < t.points.size(); ++i) length += glm::length(at(i) - at(i - 1));
    // A closed road has one more stretch, from the last point back to the first: the corners of a
    // level 100 m square give 300 m open and 400 m closed.
    if (t.closed && t.points.size() > 1) length += glm::length(at(0) - at(t.points.size() - 1));
    return length;
}

void readPoints(const JsonReader& doc, TrackData& t) {
    TrackPoint defaults;
    defaults.width = doc.number("width", 12.0f, TrackLimits::width);
    const JsonReader pts = doc.child("points");
    const size_t n = pts.size(TrackLimits::maxPoints);
    // Later steps call front() and back() on the points and take size() - 1, so this minimum also
    // keeps them from working on an empty list.
    if (static_cast<int>(n) < TrackLoader::kMinPoints)
        pts.failHere("needs at least " + std::to_string(TrackLoader::kMinPoints) + " control points, found " +
                     std::to_string(n));
    for (size_t i = 0; i < n; ++i) {
        const TrackPoint p = readPoint(pts.element(i), defaults);
        if (i > 0 && glm::length(p.position - t.points.back().position) < 1.0f)
            pts.element(i).fail("pos", "lies within 1 m of the previous point");
        t.points.push_back(p);
        defaults.height = p.height;  // heights carry on until changed
        defaults.width = p.width;
        defaults.banking = 0.0f;
    }
    // Comes before rejectSelfCrossing() and measure(), which resample the road and so have more to
    // do the longer it is; the polyline gives an estimate without that sampling.
    if (const double length = polylineLength(t); length > TrackLimits::maxRoadLength)
        pts.failHere("make a road " + ValueRange::number(length) + " m long, longer than any track (at most " +
                     ValueRange::number(TrackLimits::maxRoadLength) + " m)");
}

void rejectClosingOverlap(const JsonReader& doc, const TrackData& t) {
    if (t.closed && glm::length(t.points.back().position - t.points.front().position) < 1.0f)
        doc.child("points").element(t.points.size() - 1).fail(
            "pos", "lies within 1 m of the first point; a loop joins its last point to the first by itself");
}

void readSurfaces(const JsonReader& doc, TrackData& t) {
    if (!doc.has("surfaces")) {
        t.surfaces.push_back({0, "street"});
        return;
    }
    const JsonReader runs = doc.child("surfaces");
    const ValueRange points{0.0, static_cast<double>(t.points.size() - 1), ""};
    // -1 lets a first run at point 0 pass the ascending test below. Starts rise strictly: 0, 4, 9
    // is taken and 0, 4, 4 is not, so there cannot be more runs than points.
    int previous = -1;
    for (size_t i = 0; i < runs.size(t.points.size()); ++i) {
        const JsonReader r = runs.element(i);
        SurfaceRun run;
        run.fromPoint = r.integer("from", points);
        run.surface = r.text("surface", "street");
        if (run.fromPoint <= previous) r.fail("from", "must name a control point after the previous run's");
        if (i == 0 && run.fromPoint != 0) r.fail("from", "the first run must start at point 0");
        previous = run.fromPoint;
        t.surfaces.push_back(run);
    }
    if (t.surfaces.empty()) runs.failHere("needs at least one run");
}

// A distance along the road: from its start to its end.
ValueRange alongRoad(float length) { return ValueRange{0.0, static_cast<double>(length), "m along the road"}; }

void readRamps(const JsonReader& doc, TrackData& t, float length) {
    if (!doc.has("ramps")) return;
    const JsonReader list = doc.child("ramps");
    for (size_t i = 0; i < list.size(TrackLimits::maxRamps); ++i) {
        const JsonReader r = list.element(i);
        TrackRamp ramp;
        ramp.at = r.number("at", alongRoad(length));
        ramp.length = r.number("length", ramp.length, TrackLimits::rampLength);
        ramp.height = r.number("height", ramp.height, TrackLimits::rampHeight);
        ramp.width = r.number("width", ramp.width, TrackLimits::rampWidth);
        ramp.offset = r.number("offset", 0.0f, TrackLimits::lateralOffset);
        ramp.surface = r.text("surface", "street");
        const std::string shape = r.text("shape", "wedge");
        if (shape == "hump") ramp.shape = TrackRamp::Shape::Hump;
        else if (shape != "wedge") r.fail("shape", "must be \"wedge\" or \"hump\", found \"" + shape + "\"");
        // Both numbers can be in range and their sum not: on a 1000 m road a 12 m ramp at 990 m
        // would end at 1002 m. This holds for loops too, so no ramp runs across the join.
        if (ramp.at + ramp.length > length) r.fail("length", "runs past the end of the road");
        if (t.reversible && ramp.shape == TrackRamp::Shape::Wedge)
            r.fail("shape", "a track ridden both ways needs humps; a wedge's back is a wall the other way");
        t.ramps.push_back(ramp);
    }
}

void readWalls(const JsonReader& doc, TrackData& t, float length) {
    if (!doc.has("walls")) return;
    const JsonReader list = doc.child("walls");
    for (size_t i = 0; i < list.size(TrackLimits::maxWalls); ++i) {
        const JsonReader r = list.element(i);
        TrackWall w;
        w.from = r.number("from", alongRoad(length));
        w.to = r.number("to", alongRoad(length));
        // Equal ends are refused as well, so a wall has some length. On a loop a wall across the
        // join takes two entries, one up to the road's end and one from 0.
        if (w.to <= w.from) r.fail("to", "must lie beyond \"from\"");
        const std::string side = r.text("side", "both");
        if (side == "left") w.side = TrackWall::Side::Left;
        else if (side == "right") w.side = TrackWall::Side::Right;
        else if (side == "both") w.side = TrackWall::Side::Both;
        else r.fail("side", "must be \"left\", \"right\" or \"both\", found \"" + side + "\"");
        w.height = r.number("height", w.height, TrackLimits::wallHeight);
        t.walls.push_back(w);
    }
}

void readVerge(const JsonReader& doc, TrackData& t) {
    if (!doc.has("verge")) return;
    const JsonReader r = doc.child("verge");
    t.verge.width = r.number("width", TrackLimits::vergeWidth);
    t.verge.surface = r.text("surface", "grass");
    t.verge.drop = r.number("drop", t.verge.drop, TrackLimits::vergeDrop);
}

// How many times a prop stands on the road: once, or every `every` m from `at` to `until`.
size_t placements(const TrackProp& p) {
    // The cast drops the remainder and the + 1 counts the prop at `at` itself: from 10 to 45 every
    // 10 m is 3.5, cut to 3, plus 1, for props at 10, 20, 30 and 40.
    return p.every > 0.0f ? static_cast<size_t>((p.until - p.at) / p.every) + 1 : 1;
}

void readPropList(const JsonReader& doc, std::string_view key, std::vector<TrackProp>& out, float length) {
    if (!doc.has(key)) return;
    const JsonReader list = doc.child(key);
    // Counts this list alone, so scenery and obstacles each have the full allowance; `out` is
    // added to, not cleared.
    size_t placed = 0;
    for (size_t i = 0; i < list.size(TrackLimits::maxPropEntries); ++i) {
        const JsonReader r = list.element(i);
        TrackProp p;
        p.kind = r.text("kind");
        p.at = r.number("at", alongRoad(length));
        p.offset = r.number("offset", 0.0f, TrackLimits::lateralOffset);
        p.size = r.vec3("size", p.size, TrackLimits::propSize);
        p.yaw = r.number("yaw", 0.0f, TrackLimits::propYaw);
        p.every = r.number("every", 0.0f, alongRoad(length));
        // Without a repeat `until` is not read from the file and equals `at`, which makes the
        // order check below hold.
        p.until = p.every > 0.0f ? r.number("until", alongRoad(length)) : p.at;
        if (p.every > 0.0f && p.every < TrackLimits::minPropRepeat)
            r.fail("every", "must be 0 or at least " + ValueRange::number(TrackLimits::minPropRepeat) + " m");
        if (p.until < p.at) r.fail("until", "must not lie before \"at\"");
        // Must follow the two checks above: a tiny `every` would make the quotient huge, and an
        // `until` before `at` could make it negative, which a size_t cannot hold.
        placed += placements(p);
        if (placed > TrackLimits::maxPlacedProps)
            r.failHere("brings the " + std::string(key) + " to " + std::to_string(placed) + " placed, at most " +
                       std::to_string(TrackLimits::maxPlacedProps) + " are allowed");
        out.push_back(p);
    }
}

// Any whole number: a node index is checked against the path's own count right after.
constexpr ValueRange kAnyIndex{-2147483648.0, 2147483647.0, ""};

// Reads with the widest range so that a bad index reaches the test here, whose message tells the
// path's size. With 50 nodes, 49 passes and 50 is refused.
int readNode(const JsonReader& r, std::string_view key, int nodes) {
    const int n = r.integer(key, kAnyIndex);
    if (n < 0 || n >= nodes)
        r.fail(key, "node " + std::to_string(n) + " does not exist (the path has " + std::to_string(nodes) +
                        " nodes, 0 ... " + std::to_string(nodes - 1) + ")");
    return n;
}

int readZoneKind(const JsonReader& r) {
    const auto& names = TrackLoader::zoneKindNames();
    // The conditional yields a copy, which the reference keeps alive. A missing `kind`, or an
    // element that is not an object, becomes null here and so goes on to the integer read below.
    const auto& kind = r.json().is_object() && r.has("kind") ? r.json().at("kind") : nlohmann::json();
    if (kind.is_string()) {
        const auto s = kind.get<std::string>();
        const auto it = std::find(names.begin(), names.end(), s);
        if (it == names.end()) r.fail("kind", "unknown zone kind \"" + s + "\" (known: " + joined(names) + ")");
        // The name's position is the stored number, so "ReverseInc" becomes 2, the same as writing
        // 2 in the file; reordering zoneKindNames() would change what existing files mean.
        return static_cast<int>(it - names.begin());
    }
    return r.integer("kind", ValueRange{0.0, static_cast<double>(names.size() - 1), ""});
}

void readZones(const JsonReader& doc, TrackData& t, int nodes) {
    if (!doc.has("zones")) return;
    const JsonReader list = doc.child("zones");
    for (size_t i = 0; i < list.size(static_cast<size_t>(nodes)); ++i) {
        const JsonReader r = list.element(i);
        TrackZone z;
        z.node = readNode(r, "node", nodes);
        z.kind = readZoneKind(r);
        z.breakTime = r.number("breakTime", 0.0f, TrackLimits::breakTime);
        for (const auto& other : t.zones)
            if (other.node == z.node) r.fail("node", "node " + std::to_string(z.node) + " already has a zone");
        t.zones.push_back(z);
    }
}

void readRace(const JsonReader& doc, TrackData& t, int nodes) {
    t.startNode = readNode(doc, "startNode", nodes);
    t.endNode = readNode(doc, "endNode", nodes);
    if (t.endNode == t.startNode)
        doc.fail("endNode", "the start and the end are the same node " + std::to_string(t.startNode));
    // The finish may be set apart from the path's end. Unlike the end node it is not compared with
    // the start.
    t.finishNode = doc.has("finishNode") ? readNode(doc, "finishNode", nodes) : t.endNode;
    if (!doc.has("checkpoints")) return;
    const JsonReader list = doc.child("checkpoints");
    for (size_t i = 0; i < list.size(static_cast<size_t>(nodes)); ++i) {
        const JsonReader r = list.element(i);
        const int n = r.asInteger(kAnyIndex);
        if (n < 0 || n >= nodes)
            r.failHere("node " + std::to_string(n) + " does not exist (the path has " + std::to_string(nodes) + " nodes)");
        t.checkpoints.push_back(n);
    }
}

// 2D segment test on the ground plane (x, z); true with the crossing point.
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& at) {
    // Solves a + r * t = c + s * u with 2D cross products. For a (0, 0), b (10, 0), c (4, -2), d
    // (4, 2): denom is 40, t = 16 / 40 = 0.4, u = 20 / 40 = 0.5, and the crossing is (4, 0).
    const Vec2 r = b - a;
    const Vec2 s = d - c;
    const float denom = r.x * s.y - r.y * s.x;
    if (std::fabs(denom) < 1e-9f) return false;
    const Vec2 ac = c - a;
    const float t = (ac.x * s.y - ac.y * s.x) / denom;
    const float u = (ac.x * r.y - ac.y * r.x) / denom;
    // Ends count as hits, so segments that merely share an end cross by this test; the caller has
    // to skip neighbours.
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
    at = a + r * t;
    return true;
}

// The road's segments on the ground in square buckets: a segment is looked up against the
// few that share a bucket with it, not against the whole road.
class SegmentBuckets {
public:
    static constexpr float kSize = 16.0f;  // m; the samples lie 4 m apart

    // Lists each segment in every cell its bounds touch. If the bounds of two segments meet, the
    // cell holding a shared point lists both, so a lookup misses no such pair.
    SegmentBuckets(const std::vector<Vec2>& lo, const std::vector<Vec2>& hi) : lo_(lo), hi_(hi) {
        for (size_t i = 0; i < lo.size(); ++i)
            for (const Cell& c : cellsOf(i)) buckets_[c].push_back(i);
    }

    // The segments after `after` whose bounds meet segment i's, in ascending order.
    void after(size_t i, size_t after, std::vector<size_t>& out) const {
        out.clear();
        for (const Cell& c : cellsOf(i))
            for (size_t j : buckets_.at(c))
                if (j > after && meet(i, j)) out.push_back(j);
        // Segments that share several cells turn up once for each; unique() drops only adjacent
        // repeats, so the sort has to come first.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    using Cell = std::pair<long long, long long>;

    // floor, not a plain cast: -3 m goes to cell -1, whereas cutting toward zero would put it in
    // cell 0 together with +3 m.
    static long long cell(float v) { return static_cast<long long>(std::floor(v / kSize)); }
    std::vector<Cell> cellsOf(size_t i) const {
        std::vector<Cell> cells;
        // Bounds from x 14 to 18 and z 3 to 5 give cells (0, 0) and (1, 0). The y of these 2D
        // vectors is the world's z.
        for (long long x = cell(lo_[i].x); x <= cell(hi_[i].x); ++x)
            for (long long z = cell(lo_[i].y); z <= cell(hi_[i].y); ++z) cells.emplace_back(x, z);
        return cells;
    }
    bool meet(size_t i, size_t j) const {
        return !(hi_[j].x < lo_[i].x || lo_[j].x > hi_[i].x || hi_[j].y < lo_[i].y || lo_[j].y > hi_[i].y);
    }

    // References, not copies: both vectors must outlive the buckets and keep their contents.
    const std::vector<Vec2>& lo_;
    const std::vector<Vec2>& hi_;
    std::map<Cell, std::vector<size_t>> buckets_;
};

void rejectSelfCrossing(const JsonReader& doc, const TrackData& t) {
    // Coarse samples keep the test cheap; a crossing between roads this close in shape
    // would be visible at this resolution anyway.
    const CentreLine line(t, 4.0f);
    const auto& s = line.samples();
    const size_t m = s.size();
    // With 3 samples or fewer no two segments lie more than kNeighbours apart, and the early
    // return keeps m - 1 below from wrapping round when there are no samples.
    if (m < 4) return;
    constexpr size_t kNeighbours = 2;  // segments this close share an end or nearly do
    std::vector<Vec2> lo(m - 1), hi(m - 1);
    for (size_t i = 0; i + 1 < m; ++i) {
        const Vec2 a(s[i].position.x, s[i].position.z), b(s[i + 1].position.x, s[i + 1].position.z);
        lo[i] = glm::min(a, b);
        hi[i] = glm::max(a, b);
    }
    const SegmentBuckets buckets(lo, hi);
    std::vector<size_t> near;
    // In the order of the road, so the crossing named is the first one along it.
    for (size_t i = 0; i + 1 < m; ++i) {
        const Vec2 a(s[i].position.x, s[i].position.z), b(s[i + 1].position.x, s[i + 1].position.z);
        buckets.after(i, i + kNeighbours, near);
        // On a loop of 101 samples the segments are 0 to 99: with i = 0, j = 99 and 98 give 1 and
        // 2 and are skipped, while j = 97 gives 3 and is tested.
        for (size_t j : near) {
            // On a loop the last segments meet the first ones.
            if (t.closed && (m - 1 - j) + i <= kNeighbours) continue;
            Vec2 at;
            if (!segmentsCross(a, b, Vec2(s[j].position.x, s[j].position.z), Vec2(s[j + 1].position.x, s[j + 1].position.z), at))
                continue;
            // A bridge mark on either road is enough, but the mark alone does not do: the levels
            // must also be kBridgeClearance apart, and a gap of exactly that passes.
            const bool bridged = s[i].bridge || s[j].bridge;
            const float gap = std::fabs(s[i].position.y - s[j].position.y);
            if (bridged && gap >= TrackLoader::kBridgeClearance) continue;
            const std::string where = "near (" + formatMetres(at.x) + ", " + formatMetres(at.y) + ") between points " +
                                      std::to_string(s[i].point) + " and " + std::to_string(s[j].point);
            doc.child("points").element(static_cast<size_t>(s[j].point)).failHere(
                bridged ? "the road crosses itself " + where + " with only " + formatMetres(gap) +
                              " m between the levels (a bridge needs " + formatMetres(TrackLoader::kBridgeClearance) + ")"
                        : "the road crosses itself " + where + " and no bridge is marked there");
        }
    }
}

// The order matters: `reversible` must be known before the ramps, the spacings before measure(),
// and the points before whatever counts or measures them. No step after measure() may change
// points or spacings, or the limits taken from it would no longer fit the road.
TrackData readTrack(const JsonReader& doc) {
    if (!doc.json().is_object()) doc.failHere("expected an object, found " + std::string(doc.json().type_name()));
    TrackData t;
    t.file = doc.file();
    t.name = doc.text("name");
    t.closed = doc.boolean("closed", false);
    t.reversible = doc.boolean("reversible", false);
    t.nodeSpacing = doc.number("nodeSpacing", t.nodeSpacing, TrackLimits::nodeSpacing);
    t.sampleSpacing = doc.number("sampleSpacing", t.sampleSpacing, TrackLimits::sampleSpacing);
    readPoints(doc, t);
    rejectClosingOverlap(doc, t);
    readSurfaces(doc, t);
    rejectSelfCrossing(doc, t);
    const TrackLoader::Measure measured = TrackLoader::measure(t);
    const float length = measured.length;
    readRamps(doc, t, length);
    readWalls(doc, t, length);
    readVerge(doc, t);
    readPropList(doc, "scenery", t.scenery, length);
    readPropList(doc, "obstacles", t.obstacles, length);
    readZones(doc, t, measured.nodes);
    readRace(doc, t, measured.nodes);
    return t;
}

} // namespace

const std::vector<std::string>& TrackLoader::zoneKindNames() {
    static const std::vector<std::string> kNames{"Increase",      "Decrease",      "ReverseInc", "ReverseDec",
                                                 "DecReverseInc", "IncReverseDec", "BothInc",    "BothDec"};
    return kNames;
}

void TrackLoader::readProps(const JsonReader& doc, std::string_view key, std::vector<TrackProp>& out, float length) {
    readPropList(doc, key, out, length);
}

float TrackLoader::length(const TrackData& track) { return CentreLine(track, track.sampleSpacing).length(); }

// Goes through measure(), so the count is the one readTrack() holds node numbers against.
int TrackLoader::nodeCount(const TrackData& track) { return measure(track).nodes; }

TrackLoader::Measure TrackLoader::measure(const TrackData& track) {
    const CentreLine line(track, track.sampleSpacing);
    return {line.length(), pathNodeCount(line, track.nodeSpacing)};
}

LoadResult<TrackData> TrackLoader::parse(const nlohmann::json& doc, const std::string& file) {
    return readDocument<TrackData>(doc, file, readTrack);
}

LoadResult<TrackData> TrackLoader::parseText(const std::string& text, const std::string& file) {
    return parseDocument<TrackData>(text, file, readTrack);
}

LoadResult<TrackData> TrackLoader::loadFile(const std::string& path) { return loadDocument<TrackData>(path, readTrack); }

} // namespace skid
