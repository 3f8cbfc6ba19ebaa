/*
 * Loads a TrueType file, packs its glyphs into one atlas and measures text from them. load() keeps
 * the file's bytes and works out the vertical metrics. The first later call that needs a glyph or
 * the atlas runs bake(), which fills the glyph table and the texture together and then empties the
 * bytes. Text is read through nextCodepoint(), so malformed UTF-8 still gets a width.
 */
#include "platform/ui/Font.h"

#include <fstream>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace skid {

namespace {
// 224 glyphs baked at 48 px fill about 60 % of this.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;

std::vector<unsigned char> readFile(std::ifstream& in) {
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg() gives -1 on failure, so this covers an unreadable stream as well as an empty file.
    if (size <= 0) return {};
    std::vector<unsigned char> data(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), size);
    // A short read gives no data at all rather than a partly filled buffer.
    if (!in) data.clear();
    return data;
}
} // namespace

Status Font::load(const std::string& path) {
    // Dropping the old atlas makes the next use bake the new font, since bake() does nothing while
    // one exists.
    file_.clear();
    loaded_ = false;
    atlas_.reset();
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::failure(path + ": font: cannot open the file");
    std::vector<unsigned char> data = readFile(in);
    stbtt_fontinfo info;
    // The empty check must come first: stb_truetype reads the header straight from the pointer and
    // is not told the length.
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        return Status::failure(path + ": font: not a TrueType font");
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale;
    descent_ = static_cast<float>(desc) * scale;
    file_ = std::move(data);
    loaded_ = true;
    return Status::success();
}

// Packs and rasterises the glyphs into the atlas. A font whose glyphs do not fit (which the
// atlas size rules out for the game's fonts) draws nothing.
void Font::bake() const {
    if (atlas_ || file_.empty()) return;
    std::vector<unsigned char> alpha(static_cast<size_t>(kAtlasWidth) * kAtlasHeight);
    std::vector<stbtt_packedchar> packed(kCount);
    stbtt_pack_context pc;
    // The 2 is the padding in pixels between glyphs, which keeps filtered sampling from picking up
    // a neighbour's edge.
    int ok = stbtt_PackBegin(&pc, alpha.data(), kAtlasWidth, kAtlasHeight, 0, 2, nullptr);
    if (ok) {
        stbtt_PackSetOversampling(&pc, 1, 1);
        ok = stbtt_PackFontRange(&pc, file_.data(), 0, kBakeSize, kFirst, kCount, packed.data());
        stbtt_PackEnd(&pc);
    }
    const Vec2 inv(1.0f / static_cast<float>(kAtlasWidth), 1.0f / static_cast<float>(kAtlasHeight));
    for (int i = 0; ok && i < kCount; ++i) {
        const stbtt_packedchar& p = packed[static_cast<size_t>(i)];
        Glyph& g = glyphs_[static_cast<size_t>(i)];
        // Atlas pixels become 0 to 1 coordinates: x0 = 256 in the 1024 wide atlas gives u = 0.25.
        g.uvMin = Vec2(p.x0, p.y0) * inv;
        g.uvMax = Vec2(p.x1, p.y1) * inv;
        g.offset = Vec2(p.xoff, p.yoff);
        g.size = Vec2(p.xoff2 - p.xoff, p.yoff2 - p.yoff);
        g.advance = p.xadvance;
    }
    // White glyphs with coverage in alpha, so text takes its colour from the vertex colour;
    // spread out to RGBA only when drawn.
    atlas_ = std::make_shared<Texture>();
    // The closure takes over the coverage bytes, so the pixels can be produced after this function
    // has returned.
    atlas_->setPixelSource(kAtlasWidth, kAtlasHeight, [alpha = std::move(alpha)] {
        std::vector<uint8_t> rgba(alpha.size() * 4, 255);
        for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
        return rgba;
    });
    atlas_->mipmaps = false;
    atlas_->repeat = false;
    atlas_->whiteWithAlpha = true;
    file_ = {};
}

const std::shared_ptr<Texture>& Font::atlas() const {
    bake();
    return atlas_;
}

const Glyph& Font::glyph(unsigned cp) const {
    bake();
    // Replaced before the subtraction below, which would otherwise index outside the table; 233 is
    // in range and gives index 201.
    if (cp < static_cast<unsigned>(kFirst) || cp >= static_cast<unsigned>(kFirst + kCount)) cp = '?';
    return glyphs_[cp - kFirst];
}

float Font::measure(std::string_view s, float size) const {
    float w = 0.0f;
    // No increment here: nextCodepoint() moves i on by at least one byte, so the loop ends on
    // malformed text too.
    for (size_t i = 0; i < s.size();) w += glyph(nextCodepoint(s, i)).advance;
    // Advances are in pixels at the bake size, so a sum of 96 measured at size 24 gives 48.
    return w * size / kBakeSize;
}

// The caller must make sure that i is below s.size(), as the first byte is read unchecked.
unsigned nextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = byte(i);
    // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte or
    // an invalid lead.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return '?';
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F,
    // leaving 3; the loop then makes (3 << 6) | 0x29 = 233.
    unsigned cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh
            // and a valid character there is not lost.
            ++i;
            return '?';
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

} // namespace skid
