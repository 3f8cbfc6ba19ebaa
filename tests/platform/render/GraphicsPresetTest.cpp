/*
 * Checks that the quality is picked from the name the graphics driver reports, and that the low
 * preset asks for less than the high one.
 */
#include <gtest/gtest.h>

#include "platform/render/GraphicsPreset.h"

namespace skid {
namespace {

TEST(GraphicsPreset, PickedFromTheRendererString) {
    struct Case {
        const char* renderer;
        GraphicsQuality expected;
    };
    // Software renderers get Low, and a name that is not recognised gets High. "LLVM" also appears
    // in the hardware radeonsi row, so it cannot be the mark of a software renderer.
    const std::vector<Case> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", GraphicsQuality::Low},
        {"softpipe", GraphicsQuality::Low},
        {"Google SwiftShader", GraphicsQuality::Low},
        {"Mali-G78", GraphicsQuality::Medium},
        {"Adreno (TM) 650", GraphicsQuality::Medium},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", GraphicsQuality::High},
        {"", GraphicsQuality::High},
    };
    for (const Case& c : cases) EXPECT_EQ(GraphicsPreset::forRenderer(c.renderer).quality, c.expected) << c.renderer;
}

TEST(GraphicsPreset, LowTurnsOffAnisotropyAndShrinksShadows) {
    const GraphicsPreset low = GraphicsPreset::forQuality(GraphicsQuality::Low);
    const GraphicsPreset high = GraphicsPreset::forQuality(GraphicsQuality::High);
    // An anisotropy of 1 is the same as none.
    EXPECT_LE(low.anisotropy, 1.0f);
    EXPECT_LT(low.shadowMapSize, high.shadowMapSize);
    EXPECT_GT(high.anisotropy, 1.0f);
}

} // namespace
} // namespace skid
