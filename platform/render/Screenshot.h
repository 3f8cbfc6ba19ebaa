#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Status.h"

namespace skid {

// Writes RGBA pixels (top row first) as a PNG file.
Status writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace skid
