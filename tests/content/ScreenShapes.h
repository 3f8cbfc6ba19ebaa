#pragma once
// The screens that screenshot tests draw at: 1280 x 720 and two phone shapes, a tall 9:19.5
// and a wide 21:9, and the writing of one picture under the build's screenshot folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"

namespace skid::test {

struct Shape {
    const char* name;
    int width, height;
};
inline constexpr Shape kShapes[] = {{"1280x720", 1280, 720}, {"tall", 540, 1170}, {"wide", 1680, 720}};

[[maybe_unused]] inline void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
// The test's name for a shape.
inline std::string shapeName(const testing::TestParamInfo<Shape>& shape) {
    return shape.param.name == std::string("1280x720") ? "Desktop" : shape.param.name;
}

// Writes the last frame to <dir>/<what>_<shape>.png.
inline void writeShot(Renderer& renderer, const std::string& dir, const std::string& what, const Shape& shape) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.readPixels(px, w, h));
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(writePng(dir + "/" + what + "_" + shape.name + ".png", w, h, px).ok());
}

} // namespace skid::test
