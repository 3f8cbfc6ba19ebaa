/*
 * Loads WAV and Ogg Vorbis files into clips and writes clips out as WAV. Loading reads the whole
 * file into memory, decodes it, and hands the samples to an AudioClip factory, which makes the
 * final checks on sample rate and sample values. Writing goes the other way: the complete file
 * image is built in memory before the output is opened. Load failures come back as a DataError
 * carrying the path, write failures as a message string.
 */
#include "platform/audio/AudioClipFile.h"

#include <stb_vorbis.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace skid {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Returns nullopt only when the file cannot be opened. An empty file gives an empty vector, which
// parseWav refuses as too short.
std::optional<std::vector<uint8_t>> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// WAV fields are little-endian. Assembling them byte by byte works on any host byte order and at
// unaligned offsets: bytes 34 12 (hex) give 0x1234.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct WavFormat {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

// Expects a format that checkFormat has accepted, which is why the default case can assume 32-bit
// PCM. Float samples pass through unscaled; fromSamples later clips them or refuses non-finite
// ones.
float decodeSample(const uint8_t* p, const WavFormat& f) {
    if (f.tag == kFormatFloat) {
        float v;
        uint32_t raw = u32(p);
        std::memcpy(&v, &raw, sizeof v);
        return v;
    }
    switch (f.bits) {
    // 8-bit WAV samples are unsigned with silence at 128, so 0 maps to -1 and 128 to 0.
    case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<int16_t>(u16(p))) / 32768.0f;
    case 24: {
        // Top-align the three bytes, then an arithmetic shift brings the sign down.
        const uint32_t top = (static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                             (static_cast<uint32_t>(p[2]) << 24);
        // Bytes FF FF FF become 0xFFFFFF00, which shifts down to -1, the smallest step below
        // silence.
        return static_cast<float>(static_cast<int32_t>(top) >> 8) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<int32_t>(u32(p))) / 2147483648.0f;
    }
}

// Must pass before parseWav computes its sample count: it guarantees that bytes per sample and
// channels, both used as divisors there, are nonzero.
std::string checkFormat(const WavFormat& f) {
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        return "format tag " + std::to_string(f.tag) + " is not PCM or float";
    if (f.tag == kFormatPcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
        return std::to_string(f.bits) + "-bit PCM is not supported";
    if (f.tag == kFormatFloat && f.bits != 32) return std::to_string(f.bits) + "-bit float is not supported";
    if (f.channels < 1 || f.channels > AudioClip::kMaxChannels)
        return std::to_string(f.channels) + " channels (only mono and stereo)";
    return {};
}

ClipResult parseWav(const std::vector<uint8_t>& bytes, const std::string& file) {
    auto fail = [&](const std::string& field, const std::string& reason) {
        return ClipResult(DataError{file, field, reason});
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("header", "not a RIFF WAVE file");
    std::optional<WavFormat> format;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = u32(chunk + 4);
        // Reads are limited to avail, while the step to the next chunk uses the declared size. A
        // data chunk that claims 1000 bytes with 600 left yields 600, and the step then ends the
        // loop.
        const size_t avail = std::min(size, bytes.size() - at - 8);  // writers that died mid-file
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (avail < 16) return fail("fmt", "chunk too short");
            // Offsets count from the chunk start, so each includes the 8 bytes of chunk tag and
            // size. Byte rate and block align are skipped.
            WavFormat f{u16(chunk + 8), u16(chunk + 10), static_cast<int>(u32(chunk + 12)), u16(chunk + 22)};
            if (f.tag == kFormatExtensible) {
                if (avail < 40) return fail("fmt", "extensible chunk too short");
                f.tag = u16(chunk + 8 + 24);  // first two bytes of the sub-format GUID
            }
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = avail;
        }
        // Chunks are padded to an even length that the size field leaves out: a size of 5 advances
        // 8 + 5 + 1 = 14 bytes. Unknown chunks are stepped over the same way.
        at += 8 + size + (size & 1);
    }
    // Decoding waits until the scan is done, so the two chunks may come in either order; if one is
    // repeated, the last counts.
    if (!format) return fail("fmt", "chunk missing");
    if (!data) return fail("data", "chunk missing");
    if (std::string why = checkFormat(*format); !why.empty()) return fail("fmt", why);
    const size_t bytesPerSample = static_cast<size_t>(format->bits / 8);
    // Rounds down to whole frames, because fromSamples refuses a ragged one. Ten bytes of 16-bit
    // stereo hold 5 samples, or 2 frames, so count is 4.
    const size_t count = dataSize / bytesPerSample / static_cast<size_t>(format->channels) *
                         static_cast<size_t>(format->channels);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = decodeSample(data + i * bytesPerSample, *format);
    return AudioClip::fromSamples(file, format->channels, format->sampleRate, std::move(samples));
}

std::string lowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // Taking unsigned char matters: tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Low byte first; bits above the lower 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

} // namespace

ClipResult loadWav(const std::filesystem::path& path) {
    const std::string file = path.string();
    auto bytes = readBytes(path);
    if (!bytes) return DataError{file, {}, "cannot be opened"};
    return parseWav(*bytes, file);
}

ClipResult loadOgg(const std::filesystem::path& path) {
    const std::string file = path.string();
    auto bytes = readBytes(path);
    if (!bytes) return DataError{file, {}, "cannot be opened"};
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    // Returns the frame count per channel, negative on failure, and allocates the decoded buffer,
    // which this function must free on every path.
    const int frames = stb_vorbis_decode_memory(bytes->data(), static_cast<int>(bytes->size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded) {
        std::free(decoded);
        return DataError{file, "stream", "not a readable Ogg Vorbis file"};
    }
    // fromPcm16 copies the samples into floats, so the buffer can be freed once the result exists.
    ClipResult r = channels < 1 || channels > AudioClip::kMaxChannels
                       ? ClipResult(DataError{file, "channels", std::to_string(channels) + " channels (only mono and stereo)"})
                       : AudioClip::fromPcm16(file, channels, rate,
                                              std::span<const int16_t>(decoded, static_cast<size_t>(frames) *
                                                                                    static_cast<size_t>(channels)));
    std::free(decoded);
    return r;
}

// Only the extension picks the decoder, ignoring case; a mislabelled file then fails in that
// decoder's own checks.
ClipResult loadAudioClip(const std::filesystem::path& path) {
    const std::string ext = lowerExtension(path);
    if (ext == ".wav") return loadWav(path);
    if (ext == ".ogg") return loadOgg(path);
    return DataError{path.string(), "extension", "\"" + ext + "\" is not .wav or .ogg"};
}

// Returns an empty string on success. Reading the samples here runs the generator of a clip not
// yet rendered.
std::string writeWav(const AudioClip& clip, const std::filesystem::path& path, WavSampleFormat format) {
    const bool asFloat = format == WavSampleFormat::Float32;
    const uint32_t bytesPerSample = asFloat ? 4 : 2;
    const auto channels = static_cast<uint32_t>(clip.channels());
    const auto rate = static_cast<uint32_t>(clip.sampleRate());
    const auto dataBytes = static_cast<uint32_t>(clip.samples().size() * bytesPerSample);

    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: the 44-byte header less 8 is 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, asFloat ? kFormatFloat : kFormatPcm);
    put16(out, channels);
    put32(out, rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
    put32(out, rate * channels * bytesPerSample);
    put16(out, channels * bytesPerSample);
    put16(out, bytesPerSample * 8);
    putTag(out, "data");
    put32(out, dataBytes);
    if (asFloat) {
        for (float s : clip.samples()) {
            uint32_t raw;
            std::memcpy(&raw, &s, sizeof raw);
            put32(out, raw);
        }
    } else {
        for (int16_t s : clip.toPcm16()) put16(out, static_cast<uint16_t>(s));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return path.string() + ": file: cannot be created";
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) return path.string() + ": file: write failed";
    return {};
}

} // namespace skid
