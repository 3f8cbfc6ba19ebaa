#include "content/LevelTable.h"

#include <algorithm>

#include "content/TrackLoader.h"
#include "platform/core/JsonFile.h"

namespace skid {

namespace {

// What levels.json may hold, beside the rules between its values below.
constexpr ValueRange kReward{0.0, 100000.0, "coins"};  // a level pays far less; more is a typing error
constexpr ValueRange kClock{0.0, 3600.0, "s"};           // the start time and star times: above 0
constexpr ValueRange kTimePerCheckpoint{0.0, 3600.0, "s"};
constexpr size_t kMaxLevels = 100;
constexpr size_t kMaxCheckpoints = 100;
// Any whole number: a node index is checked against the track's own count right after.
constexpr ValueRange kAnyIndex{-2147483648.0, 2147483647.0, ""};
// Road left beyond the end node of an open track, m: a bike that finishes at full speed
// brakes to a stop on it instead of riding off the end of the world.
constexpr float kRunOff = 150.0f;

int readNode(const JsonReader& r, std::string_view key, int nodes) {
    const int n = r.integer(key, kAnyIndex);
    if (n < 0 || n >= nodes)
        r.fail(key, "node " + std::to_string(n) + " does not exist (the track's path has nodes 0 ... " +
                        std::to_string(nodes - 1) + ")");
    return n;
}

// A clock time that must be above 0: a race that starts with no time left is over at once.
float readClockTime(const JsonReader& r, std::string_view key) {
    const float v = r.number(key, kClock);
    if (v <= 0.0f) r.fail(key, "must be above 0 s");
    return v;
}

void readRewards(const JsonReader& r, LevelRecord& rec) {
    rec.reward1 = r.integer("reward1", kReward);
    rec.reward2 = r.integer("reward2", kReward);
    rec.reward3 = r.integer("reward3", kReward);
    if (rec.reward2 > rec.reward1) r.fail("reward2", "must not be above reward1 (three stars pay the most)");
    if (rec.reward3 > rec.reward2) r.fail("reward3", "must not be above reward2");
}

void readClock(const JsonReader& r, LevelRecord& rec) {
    rec.startTime = readClockTime(r, "startTime");
    rec.timePerCP = r.number("timePerCP", kTimePerCheckpoint);
    rec.stars2Time = readClockTime(r, "stars2Time");
    rec.stars3Time = readClockTime(r, "stars3Time");
    if (rec.stars2Time > rec.startTime) r.fail("stars2Time", "is above the start time");
    if (rec.stars3Time > rec.startTime) r.fail("stars3Time", "is above the start time");
    if (rec.stars3Time < rec.stars2Time) r.fail("stars3Time", "must not be below stars2Time");
}

// Checkpoints lie strictly between the start and the end, in riding order, each once.
std::vector<int> readCheckpoints(const JsonReader& r, const LevelRecord& rec, int nodes) {
    std::vector<int> out;
    if (!r.has("checkpoints")) return out;
    const JsonReader list = r.child("checkpoints");
    const int step = rec.reversed() ? -1 : 1;
    for (size_t i = 0; i < list.size(kMaxCheckpoints); ++i) {
        const JsonReader c = list.element(i);
        const int n = c.asInteger(kAnyIndex);
        if (n < 0 || n >= nodes) c.failHere("node " + std::to_string(n) + " does not exist");
        if ((n - rec.startPoint) * step <= 0 || (rec.endPoint - n) * step <= 0)
            c.failHere("node " + std::to_string(n) + " does not lie between the start and the end");
        if (!out.empty() && (n - out.back()) * step <= 0) c.failHere("checkpoints must follow the riding order");
        out.push_back(n);
    }
    return out;
}

int difficultyRowNamed(const JsonReader& r, const RiderProfile& rider) {
    const std::string name = r.text("difficulty");
    const auto& rows = rider.difficultyLevels;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return static_cast<int>(i);
    r.fail("difficulty", "\"" + rider.name + "\" has no difficulty row named \"" + name + "\"");
}

std::vector<LevelOpponent> readOpponents(const JsonReader& r, const RiderRoster& roster) {
    const JsonReader list = r.child("opponents");
    constexpr auto kCount = static_cast<size_t>(LevelTable::kOpponents);
    if (list.size(kCount) != kCount) list.failHere("needs exactly " + std::to_string(kCount) + " opponents");
    std::vector<LevelOpponent> out;
    for (size_t i = 0; i < kCount; ++i) {
        const JsonReader o = list.element(i);
        LevelOpponent op;
        op.rider = o.text("rider");
        const auto profile = std::find_if(roster.riders.begin(), roster.riders.end(),
                                          [&](const RiderProfile& p) { return p.name == op.rider; });
        if (profile == roster.riders.end()) o.fail("rider", "no rider of the roster is named \"" + op.rider + "\"");
        for (const LevelOpponent& other : out)
            if (other.rider == op.rider) o.fail("rider", "\"" + op.rider + "\" already rides this level");
        op.difficultyRow = difficultyRowNamed(o, *profile);
        out.push_back(op);
    }
    return out;
}

// Each track's length and node count, worked out the first time a level names it: several
// levels ride each track, and each figure takes a resampling of its whole road.
class TrackMeasures {
public:
    const TrackLoader::Measure& of(const std::string& name, const TrackData& track) {
        auto found = measured_.find(name);
        if (found == measured_.end()) found = measured_.emplace(name, TrackLoader::measure(track)).first;
        return found->second;
    }

private:
    std::map<std::string, TrackLoader::Measure> measured_;
};

LevelData readLevel(const JsonReader& r, int index, const std::map<std::string, TrackData>& tracks,
                    const RiderRoster& roster, TrackMeasures& measures) {
    LevelData l;
    LevelRecord& rec = l.record;
    rec.name = r.text("name");
    l.track = r.text("track");
    const auto track = tracks.find(l.track);
    if (track == tracks.end()) r.fail("track", "no track is named \"" + l.track + "\"");
    const TrackLoader::Measure& measure = measures.of(l.track, track->second);
    const int nodes = measure.nodes;
    rec.startPoint = readNode(r, "startPoint", nodes);
    rec.endPoint = readNode(r, "endPoint", nodes);
    // The progress bar divides by the distance between them.
    if (rec.startPoint == rec.endPoint) r.fail("endPoint", "the start and the end are the same node");
    if (rec.reversed() && !track->second.reversible)
        r.fail("endPoint", "\"" + l.track + "\" is not ridden reversed (the end lies before the start)");
    if (!track->second.closed) {
        const int beyond = rec.reversed() ? rec.endPoint : nodes - 1 - rec.endPoint;
        if (static_cast<float>(beyond) * track->second.nodeSpacing < kRunOff)
            r.fail("endPoint", "leaves less than " + std::to_string(static_cast<int>(kRunOff)) +
                                   " m of road after the finish to stop on");
    }
    readRewards(r, rec);
    l.checkpoints = readCheckpoints(r, rec, nodes);
    if (raceKindOf(index) == RaceKind::Checkpoint) {
        readClock(r, rec);
        if (l.checkpoints.empty()) r.fail("checkpoints", "a checkpoint race needs at least one checkpoint");
    } else if (!l.checkpoints.empty()) {
        r.fail("checkpoints", "a sprint race (even index) has no checkpoints");
    }
    rec.TotalCheckpoint = static_cast<int>(l.checkpoints.size());
    l.ownObstacles = r.has("obstacles");
    TrackLoader::readProps(r, "obstacles", l.obstacles, measure.length);
    l.opponents = readOpponents(r, roster);
    return l;
}

LevelTable readTable(const JsonReader& doc, const std::map<std::string, TrackData>& tracks, const RiderRoster& roster) {
    if (!doc.json().is_object()) doc.failHere("expected an object");
    const JsonReader list = doc.child("levels");
    LevelTable t;
    TrackMeasures measures;
    for (size_t i = 0; i < list.size(kMaxLevels); ++i)
        t.levels.push_back(readLevel(list.element(i), static_cast<int>(i), tracks, roster, measures));
    if (t.levels.empty()) list.failHere("needs at least one level");
    return t;
}

} // namespace

LoadResult<LevelTable> LevelTable::parse(const nlohmann::json& doc, const std::string& file,
                                         const std::map<std::string, TrackData>& tracks, const RiderRoster& roster) {
    return readDocument<LevelTable>(doc, file, [&](const JsonReader& r) { return readTable(r, tracks, roster); });
}

LoadResult<LevelTable> LevelTable::loadFile(const std::string& path, const std::map<std::string, TrackData>& tracks,
                                            const RiderRoster& roster) {
    return loadDocument<LevelTable>(path, [&](const JsonReader& r) { return readTable(r, tracks, roster); });
}

TrackData LevelTable::trackFor(const LevelData& level, const TrackData& track) {
    TrackData t = track;
    // The builder puts a reversed race's finish line on the track's start node.
    t.startNode = std::min(level.record.startPoint, level.record.endPoint);
    t.endNode = std::max(level.record.startPoint, level.record.endPoint);
    t.finishNode = level.record.endPoint;
    t.checkpoints = level.checkpoints;
    if (level.ownObstacles) t.obstacles = level.obstacles;
    return t;
}

} // namespace skid
