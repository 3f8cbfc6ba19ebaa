// The mip levels made on the CPU: halved down to one pixel (odd and long sides too), each
// pixel the rounded mean of the four above it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/MipChain.h"

namespace skid {
namespace {

TEST(MipChain, HalvesDownToOnePixelWhateverTheShape) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> levels;
    };
    const Case cases[] = {
        {1, 1, {}},
        {4, 4, {{2, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> image(static_cast<size_t>(c.width * c.height * 4), 200);
        const std::vector<MipLevel> chain = mipChain(image.data(), c.width, c.height);
        ASSERT_EQ(chain.size(), c.levels.size()) << c.width << " x " << c.height;
        for (size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].width, c.levels[i].first) << c.width << " x " << c.height << " level " << i + 1;
            EXPECT_EQ(chain[i].height, c.levels[i].second) << c.width << " x " << c.height << " level " << i + 1;
            ASSERT_EQ(chain[i].rgba.size(), static_cast<size_t>(chain[i].width * chain[i].height * 4));
            for (uint8_t v : chain[i].rgba) ASSERT_EQ(v, 200) << "a flat image stays flat";
        }
    }
}

TEST(MipChain, EachPixelIsTheMeanOfTheFourAboveIt) {
    // 2 x 2, one channel varying: red 0, 255, 10, 21 -> (286 + 2) / 4 = 72; alpha all 255.
    const std::vector<uint8_t> image = {0, 1, 2, 255, 255, 1, 2, 255, 10, 1, 2, 255, 21, 1, 2, 255};
    const std::vector<MipLevel> chain = mipChain(image.data(), 2, 2);
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].rgba, (std::vector<uint8_t>{72, 1, 2, 255}));
    // A black and white checker of 4 x 4 turns mid grey, then stays so.
    std::vector<uint8_t> checker;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c) checker.push_back(c == 3 ? 255 : (x + y) % 2 ? 255 : 0);
    for (const MipLevel& level : mipChain(checker.data(), 4, 4))
        for (size_t i = 0; i < level.rgba.size(); ++i) EXPECT_EQ(level.rgba[i], i % 4 == 3 ? 255 : 128);
}

} // namespace
} // namespace skid
