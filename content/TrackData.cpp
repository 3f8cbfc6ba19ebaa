/*
 * Resolves a control point to its road surface, "street" before the first run.
 */
#include "content/TrackData.h"

namespace skid {

const std::string& TrackData::surfaceAt(int point) const {
    static const std::string kStreet = "street";
    const std::string* found = &kStreet;
    // The last match wins, so runs must ascend by fromPoint.
    for (const auto& run : surfaces)
        if (run.fromPoint <= point) found = &run.surface;
    return *found;
}

} // namespace skid
