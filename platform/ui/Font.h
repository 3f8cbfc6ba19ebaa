#pragma once
// A TrueType font baked once into an atlas texture (printable ASCII and Latin-1), drawn at
// any size by scaling the baked glyphs. The glyphs are baked when first asked for (a
// headless run never asks): load() only reads the file and checks it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Status.h"
#include "platform/render/Texture.h"

namespace skid {

struct Glyph {
    Vec2 uvMin{0.0f}, uvMax{0.0f};  // v = 0 is the atlas's top row
    Vec2 offset{0.0f};              // from the pen to the glyph's top-left, baked pixels, y down
    Vec2 size{0.0f};                // baked pixels
    float advance = 0.0f;           // baked pixels
};

class Font {
public:
    static constexpr float kBakeSize = 48.0f;  // pixel height the atlas is baked at
    static constexpr int kFirst = 32;
    static constexpr int kCount = 224;         // 32 ... 255

    // Reads a .ttf file; the message names the file and the reason on failure.
    Status load(const std::string& path);
    bool loaded() const { return loaded_; }
    const std::shared_ptr<Texture>& atlas() const;
    // A code point outside the baked range draws as '?'.
    const Glyph& glyph(unsigned codepoint) const;
    float ascent() const { return ascent_; }    // baked pixels above the baseline
    float descent() const { return descent_; }  // baked pixels below (negative)
    // Width of a line of text at `size` pixels.
    float measure(std::string_view utf8, float size) const;

private:
    void bake() const;

    bool loaded_ = false;
    mutable std::vector<std::uint8_t> file_;  // the font file, until the bake has read it
    float ascent_ = 0.0f, descent_ = 0.0f;
    // Baked on first use.
    mutable std::shared_ptr<Texture> atlas_;
    mutable std::array<Glyph, kCount> glyphs_{};
};

// Decodes one UTF-8 sequence at `i`, advancing it; invalid bytes give '?'.
unsigned nextCodepoint(std::string_view s, size_t& i);

} // namespace skid
