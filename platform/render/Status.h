#pragma once
// Outcome of something that can fail to load or start (a shader, a font, a window):
// empty on success, else one message naming the file or object, the field and the reason.
#include <string>
#include <utility>

namespace skid {

struct Status {
    std::string error;

    bool ok() const { return error.empty(); }
    static Status success() { return {}; }
    static Status failure(std::string message) { return Status{std::move(message)}; }
};

} // namespace skid
