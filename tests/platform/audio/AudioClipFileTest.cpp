/*
 * Checks how clips are made from samples, generators and files, and how each refuses bad input.
 * The file tests write into a temporary directory of their own and load the result back through
 * loadAudioClip; the others build clips in memory. Bad layouts are refused when a clip is created,
 * but a generator runs only when its samples are first read, so its faults appear later through
 * problem().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/audio/AudioClipFile.h"
#include "platform/audio/SoundSynth.h"
#include "tests/platform/audio/SignalChecks.h"

namespace skid {
namespace {

namespace fs = std::filesystem;

class AudioClipFileTest : public ::testing::Test {
protected:
    // The test's name is part of the path, so tests run side by side in separate processes do not
    // delete each other's files.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skid-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path file(const std::string& name) const { return dir_ / name; }
    // Binary mode keeps newline bytes from being translated. The stream is a temporary, so the
    // file is flushed and closed by the end of the statement and can be loaded straight away.
    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    fs::path dir_;
};

// The left channel climbs from -0.5 to 0.498 and the right is a sine. Being so different, they
// would reveal channels that were swapped or wrongly interleaved.
ClipPtr stereoRamp() {
    std::vector<float> s;
    for (int i = 0; i < 500; ++i) {
        s.push_back(static_cast<float>(i) / 500.0f - 0.5f);
        s.push_back(-static_cast<float>(std::sin(i * 0.1)));
    }
    return AudioClip::fromSamples("ramp", 2, 22050, std::move(s)).value();
}

TEST_F(AudioClipFileTest, WavRoundTripKeepsLayoutAndSamples) {
    struct Case {
        WavSampleFormat format;
        float tolerance;
    };
    const ClipPtr engine = SoundSynth().engineLoop("engine", EngineLoopDesign{});
    // 16-bit samples may be off by one step, 1/32768, through rounding; float samples must come
    // back exactly.
    const std::vector<Case> cases = {{WavSampleFormat::Pcm16, 1.0f / 32768.0f}, {WavSampleFormat::Float32, 0.0f}};
    for (const Case& c : cases) {
        for (const ClipPtr& original : {engine, stereoRamp()}) {
            SCOPED_TRACE(original->name());
            const fs::path path = file(original->name() + ".wav");
            // writeWav reports success as an empty string, so a failure prints its reason here.
            ASSERT_EQ(writeWav(*original, path, c.format), "");
            ClipResult back = loadAudioClip(path);
            ASSERT_TRUE(back.ok()) << back.error().message();
            EXPECT_EQ(back.value()->channels(), original->channels());
            EXPECT_EQ(back.value()->sampleRate(), original->sampleRate());
            // An assertion rather than an expectation, because the loop below indexes the loaded
            // samples by the original's size.
            ASSERT_EQ(back.value()->frameCount(), original->frameCount());
            float worst = 0;
            for (size_t i = 0; i < original->samples().size(); ++i)
                worst = std::max(worst, std::abs(back.value()->samples()[i] - original->samples()[i]));
            EXPECT_LE(worst, c.tolerance);
        }
    }
}

TEST_F(AudioClipFileTest, OggDecodesBothChannelsInOrder) {
    // 0.25 s, left 440 Hz, right 660 Hz, made with an ordinary encoder.
    ClipResult r = loadAudioClip(fs::path(SKID_AUDIO_TEST_DATA) / "tone440l660r.ogg");
    ASSERT_TRUE(r.ok()) << r.error().message();
    // Must hold before the samples are split in pairs; with one channel, the split would deal
    // alternate samples of a single tone to both sides.
    ASSERT_EQ(r.value()->channels(), 2);
    EXPECT_EQ(r.value()->sampleRate(), 22050);
    EXPECT_NEAR(r.value()->length(), 0.25f, 0.01f);
    std::vector<float> left, right;
    for (size_t i = 0; i + 1 < r.value()->samples().size(); i += 2) {
        left.push_back(r.value()->samples()[i]);
        right.push_back(r.value()->samples()[i + 1]);
    }
    // Two percent is about 9 Hz here and 13 Hz for the right channel, far less than the 220 Hz
    // between the tones, so swapped channels fail.
    EXPECT_NEAR(test::fundamentalHz(left, 22050, 200, 1000, 3000), 440.0, 440.0 * 0.02);
    EXPECT_NEAR(test::fundamentalHz(right, 22050, 200, 1000, 3000), 660.0, 660.0 * 0.02);
}

TEST_F(AudioClipFileTest, BadFilesNameFileFieldAndReason) {
    // Low byte first, as WAV files store numbers: 8000 is 0x1F40 and becomes the bytes 40 1F.
    auto le16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
    auto le32 = [&](int v) { return le16(v & 0xFFFF) + le16((v >> 16) & 0xFFFF); };
    // Builds a 16-byte format chunk at 8000 Hz. The byte rate and frame size are derived from the
    // arguments; 16-bit mono gives 16000 bytes per second and 2 bytes per frame.
    auto fmt = [&](int tag, int channels, int bits) {
        return std::string("fmt ") + le32(16) + le16(tag) + le16(channels) + le32(8000) + le32(8000 * channels * bits / 8) +
               le16(channels * bits / 8) + le16(bits);
    };
    // The RIFF size counts the four letters of WAVE as well as the body: the 12-byte data chunk
    // alone gives 16.
    auto riff = [&](const std::string& body) { return "RIFF" + le32(static_cast<int>(body.size()) + 4) + "WAVE" + body; };
    const std::string data = std::string("data") + le32(4) + std::string(4, '\0');

    struct Case {
        std::string file;
        std::string bytes;  // empty: the file is not created
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"missing.wav", "", "cannot be opened"},
        {"text.wav", "hello, not audio", "header: not a RIFF WAVE file"},
        {"nofmt.wav", riff(data), "fmt: chunk missing"},
        {"nodata.wav", riff(fmt(1, 1, 16)), "data: chunk missing"},
        {"adpcm.wav", riff(fmt(2, 1, 16) + data), "fmt: format tag 2 is not PCM or float"},
        {"surround.wav", riff(fmt(1, 6, 16) + data), "fmt: 6 channels (only mono and stereo)"},
        {"odd.wav", riff(fmt(1, 1, 12) + data), "fmt: 12-bit PCM is not supported"},
        {"noise.ogg", "OggS but not really", "stream: not a readable Ogg Vorbis file"},
        {"tune.mp3", "ID3", "extension: \".mp3\" is not .wav or .ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (!c.bytes.empty()) writeBytes(c.file, c.bytes);
        ClipResult r = loadAudioClip(file(c.file));
        EXPECT_FALSE(r.ok());
        // error() is asked for only when loading failed, so an unexpected success shows up as a
        // mismatch with an empty string.
        EXPECT_EQ(r.ok() ? "" : r.error().message(), file(c.file).string() + ": " + c.reason);
    }
}

TEST(AudioClip, RefusesWhatNoDeviceCouldPlay) {
    struct Case {
        int channels;
        int rate;
        std::vector<float> samples;
        std::string expected;
    };
    // Three samples make one whole frame of three channels, so the first case is wrong only in its
    // channel count. The same three samples in stereo leave half a frame over.
    const std::vector<Case> cases = {
        {3, 44100, {0, 0, 0}, "c: channels: 3 channels (only mono and stereo are played)"},
        {1, 10, {0}, "c: sampleRate: 10 Hz is out of range"},
        {2, 44100, {0, 0, 0}, "c: samples: sample count is not a whole number of frames"},
        {1, 44100, {0, NAN}, "c: samples: a sample is not finite"},
    };
    for (const Case& c : cases) {
        ClipResult r = AudioClip::fromSamples("c", c.channels, c.rate, c.samples);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.ok() ? "" : r.error().message(), c.expected);
    }
}

TEST(AudioClip, GeneratedSamplesAreMadeOnceOnFirstReadAndCheckedLikeGivenOnes) {
    int runs = 0;
    ClipResult r = AudioClip::fromGenerator("g", 2, 8000, 3, [&] {
        ++runs;
        return std::vector<float>{0.5f, -0.5f, 1.5f, -2.0f, 0.0f, 0.25f};
    });
    ASSERT_TRUE(r.ok()) << r.error().message();
    const AudioClip& clip = *r.value();
    EXPECT_EQ(clip.frameCount(), 3u);
    EXPECT_FLOAT_EQ(clip.length(), 3.0f / 8000.0f);
    // The frame count and length above come from the promised 3 frames, so asking for them must
    // not run the generator.
    EXPECT_EQ(runs, 0);
    const std::vector<int16_t> pcm = clip.toPcm16();
    // Samples are scaled by 32768 and limited to the 16-bit range: 0.5 gives 16384, 1.5 stops at
    // 32767 and -2 at -32768.
    EXPECT_EQ(pcm, (std::vector<int16_t>{16384, -16384, 32767, -32768, 0, 8192}));
    const std::vector<float> expected = {0.5f, -0.5f, 1.0f, -1.0f, 0.0f, 0.25f};  // clipped to full scale
    EXPECT_TRUE(std::ranges::equal(clip.samples(), expected));
    // toPcm16 and samples() have both read the clip by now, yet the generator ran only for the
    // first of them.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(clip.problem(), "");
}

TEST(AudioClip, BrokenGeneratorLeavesASilentClipOfThePromisedLength) {
    struct Case {
        const char* what;
        AudioClip::Generator generate;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"non-finite", [] { return std::vector<float>{0.1f, INFINITY, 0.1f, 0.1f}; }, "b: samples: a sample is not finite"},
        {"short", [] { return std::vector<float>{0.1f, 0.1f, 0.1f}; }, "b: samples: the generator made 3 samples for 4"},
        {"long", [] { return std::vector<float>(5, 0.1f); }, "b: samples: the generator made 5 samples for 4"},
        {"throws", []() -> std::vector<float> { throw std::runtime_error("out of tape"); },
         "b: samples: the generator failed: out of tape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipResult r = AudioClip::fromGenerator("b", 2, 8000, 2, c.generate);
        // Creation succeeds even for a generator that will fail, because nothing has called it
        // yet.
        ASSERT_TRUE(r.ok()) << r.error().message();
        EXPECT_EQ(r.value()->problem(), "");  // nothing is known before the first read
        // This read runs the generator. It has to come after the check for an empty problem and
        // before the check for the expected one. Two stereo frames make the 4 samples that remain,
        // as silence, whatever the generator did.
        EXPECT_EQ(r.value()->samples().size(), 4u);
        EXPECT_TRUE(std::ranges::all_of(r.value()->samples(), [](float x) { return x == 0.0f; }));
        EXPECT_EQ(r.value()->frameCount(), 2u);
        EXPECT_EQ(r.value()->problem(), c.expected);
    }
}

TEST(AudioClip, GeneratedClipRefusesALayoutNoDeviceCouldPlayAtOnce) {
    struct Case {
        int channels;
        int rate;
        AudioClip::Generator generate;
        std::string expected;
    };
    // Two samples would suit only the mono cases; three channels would need six. The message about
    // channels therefore shows that the layout is judged before any samples are counted.
    auto silence = [] { return std::vector<float>(2, 0.0f); };
    const std::vector<Case> cases = {
        {3, 44100, silence, "c: channels: 3 channels (only mono and stereo are played)"},
        {1, 10, silence, "c: sampleRate: 10 Hz is out of range"},
        {1, 44100, nullptr, "c: samples: no generator"},
    };
    for (const Case& c : cases) {
        ClipResult r = AudioClip::fromGenerator("c", c.channels, c.rate, 2, c.generate);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.ok() ? "" : r.error().message(), c.expected);
    }
}

} // namespace
} // namespace skid
