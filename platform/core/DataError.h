#pragma once
// Why something the game reads was refused: which file (or flag, or folder), which field (as
// a JSON path such as "points[3].width") and the reason. The game never starts with refused
// data.
#include <string>

namespace skid {

struct DataError {
    std::string file;
    std::string field;
    std::string reason;

    // "file: field: reason", leaving out the parts that are empty.
    std::string message() const {
        std::string out;
        for (const std::string* part : {&file, &field, &reason}) {
            if (part->empty()) continue;
            if (!out.empty()) out += ": ";
            out += *part;
        }
        return out;
    }
};

} // namespace skid
