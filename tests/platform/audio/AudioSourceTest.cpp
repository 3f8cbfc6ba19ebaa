/*
 * Checks a source's playing state and position against the engine's frame clock, with no sound
 * device needed. The fixture tests start from one engine with a headless audio system and one
 * source that is already alive; they set a clip, call play(), run frames of 1/60 s and then read
 * isPlaying() and time(). The free-standing tests at the end build their own engine, since they
 * need listener anchors, no audio system at all, or a device that cannot be opened. A new source
 * has to go through flushLifecycle() before play() takes effect, and a new clip has to be set
 * before play(), because changing it stops the source.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioListenerAnchor.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace skid {
namespace {

// Mono at 1000 samples a second, so one sample is one millisecond and silence(0.5f) holds 500. The
// content is all zeros because these tests look at state and time, not at sound. Each call builds
// a new clip object, which matters where clips are compared.
ClipPtr silence(float seconds) {
    return AudioClip::fromSamples("quiet", 1, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f)).value();
}

// A headless engine with one source on one object.
class HeadlessAudio : public ::testing::Test {
protected:
    HeadlessAudio() {
        engine.log().setEcho(false);
        audio = &engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = true});
        source = &engine.createObject("speaker").addComponent<AudioSource>();
        // Brings the source to life before the test body runs; without it the first play() would
        // only be remembered and isPlaying() would still be false.
        engine.flushLifecycle();
    }
    // Owns the system and the source that the two pointers below refer to, so they are valid as
    // long as the fixture lives.
    Engine engine;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(HeadlessAudio, PlayingStateFollowsRealTimePitchLoopAndPause) {
    struct Case {
        const char* what;
        float clipSeconds;
        bool loop;
        float pitch;
        float timeScale;
        bool paused;
        int frames;  // of 1/60 s; the frame in which play() is called does not advance
        bool expectPlaying;
    };
    // Position is (frames - 1) / 60 * pitch, set against a clip of 1 s. 60 frames reach 59/60 =
    // 0.98 s and still play, while 62 reach 61/60 = 1.02 s and have ended. At pitch 2, 32 frames
    // give 31/60 * 2 = 1.03 s; at pitch 0.5, 100 frames give only 0.83 s.
    const std::vector<Case> cases = {
        {"one-shot half way", 1.0f, false, 1.0f, 1.0f, false, 31, true},
        {"one-shot just before its end", 1.0f, false, 1.0f, 1.0f, false, 60, true},
        {"one-shot after its end", 1.0f, false, 1.0f, 1.0f, false, 62, false},
        {"loop keeps going", 1.0f, true, 1.0f, 1.0f, false, 200, true},
        {"double pitch ends in half the time", 1.0f, false, 2.0f, 1.0f, false, 32, false},
        {"half pitch takes twice as long", 1.0f, false, 0.5f, 1.0f, false, 100, true},
        {"time scale 0 does not hold sound", 1.0f, false, 1.0f, 0.0f, false, 62, false},
        {"paused listener holds sound", 1.0f, false, 1.0f, 1.0f, true, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.setTimeScale(c.timeScale);
        audio->listener().setPaused(c.paused);
        source->setClip(silence(c.clipSeconds));
        source->setLoop(c.loop);
        source->setPitch(c.pitch);
        source->play();
        EXPECT_TRUE(source->isPlaying());
        engine.run(c.frames);
        EXPECT_EQ(source->isPlaying(), c.expectPlaying);
        // The source is shared by all cases, so looping and paused ones, which would never end
        // here, are stopped by hand.
        source->stop();
    }
}

// Unlike the table above, this follows time() itself. The 30 frames run while paused add nothing,
// and the first frame after resuming counts in full: 10 frames before the pause and 30 after it
// make 40/60 s.
TEST_F(HeadlessAudio, PlayRestartsStopStopsAndPauseFreezesThePosition) {
    source->setClip(silence(1.0f));
    source->play();
    engine.run(31);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->play();  // from the start again, also while playing
    EXPECT_EQ(source->time(), 0.0f);
    engine.run(11);
    EXPECT_NEAR(source->time(), 10.0f / 60.0f, 1e-3f);
    audio->listener().setPaused(true);
    engine.run(30);
    EXPECT_NEAR(source->time(), 10.0f / 60.0f, 1e-3f);
    audio->listener().setPaused(false);
    engine.run(30);
    EXPECT_NEAR(source->time(), 40.0f / 60.0f, 1e-3f);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

// Finite values are clamped to the range, while NaN and infinity are ignored and leave the
// previous value in place.
TEST_F(HeadlessAudio, VolumeAndPitchStayInTheSourcesRange) {
    struct Case {
        float in;
        float volume;  // after setVolume(in), starting from 0.3
        float pitch;   // after setPitch(in), starting from 1.5
    };
    const std::vector<Case> cases = {
        {0.5f, 0.5f, 0.5f},
        {-0.6f, 0.0f, AudioSource::kMinPitch},  // the bike's idle blend goes negative above pitch 1.8
        {0.0f, 0.0f, AudioSource::kMinPitch},
        {2.2f, 1.0f, 2.2f},
        {10.0f, 1.0f, AudioSource::kMaxPitch},
        {NAN, 0.3f, 1.5f},
        {INFINITY, 0.3f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Known starting values for each case: 0.3 and 1.5 are neither range limits nor inputs of
        // the table, so finding them afterwards proves that the call was ignored.
        source->setVolume(0.3f);
        source->setPitch(1.5f);
        source->setVolume(c.in);
        source->setPitch(c.in);
        EXPECT_EQ(source->volume(), c.volume);
        EXPECT_EQ(source->pitch(), c.pitch);
    }
    audio->listener().setVolume(3.0f);
    EXPECT_EQ(audio->listener().volume(), 1.0f);
    // The 1.0 left by the clamped 3.0 has to survive this call.
    audio->listener().setVolume(NAN);
    EXPECT_EQ(audio->listener().volume(), 1.0f);
}

TEST_F(HeadlessAudio, NewClipStopsTheSourceAndTheSameClipDoesNot) {
    ClipPtr a = silence(1.0f);
    source->setClip(a);
    source->setLoop(true);
    source->play();
    source->setClip(a);
    EXPECT_TRUE(source->isPlaying());
    // Equal in content to the first clip but a different object: it is identity that decides
    // whether the source stops.
    source->setClip(silence(1.0f));
    EXPECT_FALSE(source->isPlaying());
    source->play();
    source->setClip(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->play();  // nothing to play
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(HeadlessAudio, MutedSourcesKeepPlaying) {
    source->setClip(silence(1.0f));
    source->setMute(true);
    source->play();
    engine.run(30);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->mute());
}

// The clip loops, so it cannot end by itself, and a source found stopped was stopped by the
// deactivation. A play() refused while inactive is not kept for later, unlike one made before the
// object's first activation, which starts at the flush.
TEST_F(HeadlessAudio, DeactivatingStopsAndPlayBeforeFirstActivationWaits) {
    source->setClip(silence(1.0f));
    source->setLoop(true);
    source->play();
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->play();  // refused while inactive
    source->gameObject().setActive(true);
    EXPECT_FALSE(source->isPlaying());

    // A builder may ask for sound before the object has come alive.
    AudioSource& early = engine.createObject("early").addComponent<AudioSource>(silence(1.0f));
    early.play();
    EXPECT_FALSE(early.isPlaying());
    engine.flushLifecycle();
    EXPECT_TRUE(early.isPlaying());
    // Only the early source counts; the fixture's own is active again but stays stopped.
    EXPECT_EQ(audio->playingCount(), 1u);
}

TEST_F(HeadlessAudio, PlayOnEnableRestartsEachTimeTheObjectComesBack) {
    source->setClip(silence(1.0f));
    source->setPlayOnEnable(true);
    EXPECT_FALSE(source->isPlaying());  // already enabled: the flag acts from the next enable
    source->gameObject().setActive(false);
    source->gameObject().setActive(true);
    EXPECT_TRUE(source->isPlaying());
    engine.run(31);
    // Switches the component rather than its object, which has to restart the sound as well. The
    // 31 frames before had moved it to 0.5 s, so a time of 0 shows a restart and not a
    // continuation.
    source->setEnabled(false);
    source->setEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

// Looping rules out the clip's own end as the reason for the count going down.
TEST_F(HeadlessAudio, DestroyedSourcesLeaveTheSystem) {
    source->setClip(silence(1.0f));
    source->setLoop(true);
    source->play();
    engine.run(1);
    EXPECT_EQ(audio->playingCount(), 1u);
    engine.destroy(source->gameObject());
    engine.run(1);
    EXPECT_EQ(audio->playingCount(), 0u);
}

// Anchors behave like a stack: the newest active one is used, losing it falls back to the one
// before, and with none left the listener is at the origin. No frame runs between the changes and
// the checks, so the position must be right at once.
TEST(AudioSystem, ListenerHearsFromTheLatestAnchorOrTheOrigin) {
    Engine engine;
    auto& audio = engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = true});
    EXPECT_EQ(audio.listener().position(), Vec3(0.0f));
    GameObject& camera = engine.createObject("camera");
    camera.transform().setPosition({1, 2, 3});
    camera.addComponent<AudioListenerAnchor>();
    GameObject& other = engine.createObject("other");
    other.transform().setPosition({7, 0, 0});
    other.addComponent<AudioListenerAnchor>();
    engine.flushLifecycle();
    EXPECT_EQ(audio.listener().position(), Vec3(7, 0, 0));
    engine.destroy(other);
    EXPECT_EQ(audio.listener().position(), Vec3(1, 2, 3));
    camera.setActive(false);
    EXPECT_EQ(audio.listener().position(), Vec3(0.0f));
}

// The clip lasts 0.1 s and 30 frames are about half a second, so with a system it would have ended
// long before the check.
TEST(AudioSystem, SourceWithoutAnySystemKeepsItsState) {
    Engine engine;
    AudioSource& s = engine.createObject("speaker").addComponent<AudioSource>(silence(0.1f));
    engine.flushLifecycle();
    s.play();
    engine.run(30);
    EXPECT_TRUE(s.isPlaying());  // nothing moves it without a system
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSystem, UnopenableDeviceFallsBackToHeadlessWithALogLine) {
    Engine engine;
    engine.log().setEcho(false);
    // Has to come before addSystem(), because the message is logged while the system is being
    // added.
    engine.log().startCapture();
    auto& audio = engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.deviceName = "no such sound card"});
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(audio.deviceName(), "headless");
    EXPECT_TRUE(engine.log().contains(
        "Audio: cannot open sound device \"no such sound card\": alcOpenDevice found no usable output; continuing "
        "without sound"));
    // The fallback must still keep time: after 20 frames the 0.5 s clip is at 19/60 = 0.32 s and
    // plays, after 40 it would be at 0.65 s and has ended.
    AudioSource& s = engine.createObject("speaker").addComponent<AudioSource>(silence(0.5f));
    engine.flushLifecycle();
    s.play();
    engine.run(20);
    EXPECT_TRUE(s.isPlaying());
    engine.run(20);
    EXPECT_FALSE(s.isPlaying());
}

} // namespace
} // namespace skid
