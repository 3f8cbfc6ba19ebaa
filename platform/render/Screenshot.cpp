/*
 * Encodes a buffer of RGBA bytes as a PNG through stb_image_write, whose functions are compiled in
 * here as static ones.
 */
#include "platform/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace skid {

Status writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Multiplied as size_t because the int product could overflow; surplus bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return Status::failure(path + ": image: no pixels to write");
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return Status::failure(path + ": cannot write the PNG file");
    return Status::success();
}

} // namespace skid
