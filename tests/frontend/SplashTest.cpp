// The splash and the camera tour on small rigs: the intro gate, the spin-up and spin-down at
// any frame rate, the prompt and its music once, the tap, the skip once play has been
// pressed, and the tour's glide and wrap.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/Info_Prompter.h"
#include "frontend/Splash_Script.h"
#include "frontend/Transition_Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScreenAnimation.h"

namespace skid {
namespace {

constexpr float kIntro = 0.5f;  // s, the rig's intro

// Long enough that no test sees it wrap round.
ClipPtr loop() { return AudioClip::fromSamples("loop", 1, 1000, std::vector<float>(30000, 0.0f)).value(); }

// Builds the whole splash scene by hand and starts the intro, so a test only has to run frames.
// The pointers refer to objects that the engine creates and holds, so they are good only as long
// as the rig lives.
struct SplashRig {
    explicit SplashRig(bool skip = false) {
        engine.log().setEcho(false);
        auto backend = std::make_unique<ScriptedInput>();
        keys = backend.get();
        engine.addSystem<Input>(std::move(backend));
        audio = &engine.addSystem<AudioSystem>(engine.log(), AudioOptions{.headless = true});
        flags = &engine.createObject("Info_Prompter").addComponent<Info_Prompter>();
        // Set before any frame runs, because the script's choice between the intro and the main
        // page is tested from the first frame.
        flags->LoadOnlyMainPage = skip;
        mainPage = &engine.createObject("MainPage");
        mainPage->setActive(false);
        canvas = &engine.createObject("SplashCanvas");
        GameObject& title = engine.createObject("Title", &canvas->transform());
        title.addComponent<UiRect>();
        intro = &title.addComponent<UiScreenAnimation>();
        UiScreenAnimation::Clip in{"Intro", kIntro};
        // The intro clip hands over to a zero-length End clip, so the title leaves Intro after 0.5
        // s without the test having to switch it.
        in.then = "End";
        intro->clips = {in, {"End", 0.0f}};
        wheel = &engine.createObject("Wheel");
        GameObject& dustObject = engine.createObject("Dust");
        dust = &dustObject.addComponent<ParticleSystem>();
        dustObject.setActive(false);
        prompt = &engine.createObject("TapToStart", &canvas->transform());
        prompt->setActive(false);
        // Neither sound is created under the canvas, so hiding the canvas at the tap does not
        // deactivate the music's object with it.
        music = &engine.createObject("Music").addComponent<AudioSource>(loop());
        music->setLoop(true);
        engineSound = &engine.createObject("Engine").addComponent<AudioSource>(loop());
        engineSound->setLoop(true);
        s = &canvas->addComponent<Splash_Script>();
        // The script's references are filled in by hand here; they must all be set before the
        // first frame is run.
        s->theO = wheel;
        s->theDust = dust;
        s->theSplashAnime = intro;
        s->normalCanvas = mainPage;
        s->thisCanvas = canvas;
        s->bgSound = music;
        s->bikeRaceSound = engineSound;
        s->tapToStart = prompt;
        intro->Play("Intro");
    }
    float wheelAngle() const { return wheel->transform().eulerAngles().z; }

    Engine engine;
    ScriptedInput* keys = nullptr;
    AudioSystem* audio = nullptr;
    Info_Prompter* flags = nullptr;
    GameObject* mainPage = nullptr;
    GameObject* canvas = nullptr;
    UiScreenAnimation* intro = nullptr;
    GameObject* wheel = nullptr;
    ParticleSystem* dust = nullptr;
    GameObject* prompt = nullptr;
    AudioSource* music = nullptr;
    AudioSource* engineSound = nullptr;
    Splash_Script* s = nullptr;
};

TEST(Splash, NothingMovesOrSoundsBeforeTheIntroEnds) {
    SplashRig r;
    // 0.5 s is 30 frames, so this stops at frame 27; the six frames run later reach frame 33. The
    // checks thus sit three frames either side of the intro's end and do not depend on the exact
    // frame of the change.
    r.engine.run(static_cast<int>(kIntro * 60.0f) - 3);
    EXPECT_EQ(r.wheelAngle(), 0.0f);
    EXPECT_FALSE(r.engineSound->isPlaying());
    EXPECT_FALSE(r.dust->gameObject().activeSelf());
    // The spin rests at 1, not 0, which is why one second of spin-up at 60 units per second is
    // later expected to give 61.
    EXPECT_EQ(r.s->rotSpeed, 1.0f);
    r.engine.run(6);
    EXPECT_TRUE(r.s->calledOnce);
    EXPECT_TRUE(r.engineSound->isPlaying());
    EXPECT_TRUE(r.dust->gameObject().activeSelf());
    EXPECT_NE(r.wheelAngle(), 0.0f);
}

// One unit of spin per frame at 60 frames per second, at every frame rate: the top of 100
// (engine pitch 2) within the three seconds, and the prompt 2.25 s after the spin-down starts.
TEST(Splash, TheSpinUpAndSpinDownTakeTheSameTimeAtEveryFrameRate) {
    struct Case {
        float fps;
    };
    const Case cases[] = {{20.0f}, {30.0f}, {60.0f}, {144.0f}};
    for (const Case& c : cases) {
        SplashRig r;
        const float dt = 1.0f / c.fps;
        // Negative values in promptAt and atOneSecond mean not seen yet, so each is recorded only
        // on the first frame that qualifies.
        float t = 0.0f, top = 0.0f, topPitch = 0.0f, promptAt = -1.0f;
        float atOneSecond = -1.0f;
        // The prompt is due 5.25 s after the intro, so 8 s leaves another 2.75 s for the spin to
        // run down to 0.
        while (t < kIntro + 8.0f) {
            r.engine.frame(dt);
            t += dt;
            // The peak is taken over all frames, so a single frame above the top would be caught.
            // At 30 frames per second the spin climbs by 2 from 1, and without a clamp would go
            // from 99 to 101.
            top = std::max(top, r.s->rotSpeed);
            topPitch = std::max(topPitch, r.engineSound->pitch());
            if (atOneSecond < 0.0f && t >= kIntro + 1.0f + dt) atOneSecond = r.s->rotSpeed;
            if (promptAt < 0.0f && r.prompt->activeSelf()) promptAt = t - kIntro;
        }
        const float fps = c.fps;
        // The tolerance allows two frames of spin plus a half: 6.5 units at 20 frames per second,
        // about 1.3 at 144. The slack covers which frame the intro is seen to end on.
        EXPECT_NEAR(atOneSecond, 61.0f, 2.0f * 60.0f * dt + 0.5f) << fps << " frames per second";
        EXPECT_EQ(top, Splash_Script::kTopSpin) << fps;
        EXPECT_NEAR(topPitch, 2.0f, 1e-4f) << fps;
        EXPECT_NEAR(promptAt, 3.0f + 90.0f / 40.0f, 3.0f * dt) << fps;
        EXPECT_EQ(r.s->rotSpeed, 0.0f) << fps << ": spun down, never below 0";
    }
}

TEST(Splash, ThePromptShowsOnceStartsTheMusicOnceAndATapStopsTheEngine) {
    SplashRig r;
    // This is 5.8 s, just past the 5.75 s at which the prompt is due: 0.5 s of intro, 3 s up to
    // the spin-down and 2.25 s more.
    r.engine.run(static_cast<int>((kIntro + 5.3f) * 60.0f));
    ASSERT_TRUE(r.prompt->activeSelf());
    ASSERT_TRUE(r.music->isPlaying());
    // After another second, music started once is about 1 s in, while music restarted on each
    // frame would still be near 0.
    r.engine.run(60);
    EXPECT_GT(r.music->time(), 0.5f) << "started once, not again each frame";
    // Read just before the tap, while the engine may still be winding down, so a tap that reset
    // the pitch would show as a difference.
    const float pitch = r.engineSound->pitch();
    r.s->TapToStart();
    EXPECT_FALSE(r.engineSound->isPlaying());
    EXPECT_EQ(r.engineSound->pitch(), pitch) << "stopped at whatever pitch it had";
    EXPECT_TRUE(r.mainPage->activeSelf());
    EXPECT_FALSE(r.canvas->activeSelf());
    EXPECT_TRUE(r.music->isPlaying()) << "the music goes on into the main page";
}

TEST(Splash, EnterStandsForATapOnlyOnceThePromptIsShown) {
    SplashRig r;
    // At 2.5 s the prompt is still more than 3 s away, so this key press has to have no effect.
    r.engine.run(static_cast<int>((kIntro + 2.0f) * 60.0f));
    r.keys->tapKey(Key::Return);
    r.engine.run(2);
    EXPECT_TRUE(r.canvas->activeSelf()) << "no prompt yet: nothing to tap";
    // Brings the total to about 6 s, past the 5.75 s at which the prompt appears.
    r.engine.run(static_cast<int>(3.5f * 60.0f));
    ASSERT_TRUE(r.prompt->activeSelf());
    r.keys->tapKey(Key::Return);
    r.engine.run(2);
    EXPECT_FALSE(r.canvas->activeSelf());
    EXPECT_TRUE(r.mainPage->activeSelf());
}

TEST(Splash, OncePlayHasBeenPressedTheMenuOpensOnTheMainPageWithMusic) {
    SplashRig r(true);
    r.audio->listener().setVolume(0.0f);  // as a race may leave it
    // One frame is far less than the 0.5 s intro, so the main page can only have been reached by
    // the skip.
    r.engine.run(1);
    EXPECT_TRUE(r.mainPage->activeSelf());
    EXPECT_FALSE(r.canvas->activeSelf());
    EXPECT_TRUE(r.music->isPlaying());
    EXPECT_EQ(r.audio->listener().volume(), 1.0f);
    EXPECT_FALSE(r.engineSound->isPlaying());
    EXPECT_EQ(r.wheelAngle(), 0.0f);
}

// A camera and three points for the tour. The camera starts at (100, 100, 100), far from each
// point, so both a jump to the first point and a camera left alone are easy to tell apart.
struct TourRig {
    TourRig() {
        engine.log().setEcho(false);
        auto backend = std::make_unique<ScriptedInput>();
        keys = backend.get();
        engine.addSystem<Input>(std::move(backend));
        GameObject& cam = engine.createObject("Camera");
        cam.transform().setPosition({100, 100, 100});
        tour = &cam.addComponent<Transition_Manager>();
        tour->theCam = &cam.addComponent<Camera>();
        const Vec3 at[] = {{0, 1, 0}, {5, 1, 0}, {5, 3, 8}};
        const float yaw[] = {0.0f, 90.0f, 350.0f};
        for (int i = 0; i < 3; ++i) {
            GameObject& p = engine.createObject("Point");
            p.transform().setPositionAndRotation(at[i], euler(10.0f, yaw[i], 0.0f));
            tour->allPoints.push_back(&p.transform());
        }
    }
    Transform& cam() { return tour->theCam->transform(); }
    // Runs exactly one frame after the key, so the caller can measure the first step of the glide
    // before it goes further.
    void next() {
        keys->tapKey(Key::N);
        engine.run(1);
    }

    Engine engine;
    ScriptedInput* keys = nullptr;
    Transition_Manager* tour = nullptr;
};

TEST(CameraTour, StartsOnTheFirstPointGlidesOnAtNAndWrapsFromTheLast) {
    TourRig r;
    r.engine.run(1);
    EXPECT_EQ(r.tour->currentIndex, 0);
    EXPECT_LT(glm::distance(r.cam().position(), Vec3(0, 1, 0)), 1e-4f) << "the first point's pose at once";
    r.next();
    EXPECT_EQ(r.tour->currentIndex, 1);
    // One frame closes lerpSpeed x dt of the way: 10/60 of 5 m.
    EXPECT_NEAR(r.cam().position().x, 5.0f * 10.0f / 60.0f, 1e-3f);
    // With a sixth of the remaining way closed per frame, (5/6)^120 of the 5 m is left, far below
    // the millimetre allowed.
    r.engine.run(120);
    EXPECT_LT(glm::distance(r.cam().position(), Vec3(5, 1, 0)), 1e-3f);
    EXPECT_NEAR(r.cam().eulerAngles().y, 90.0f, 0.05f);
    r.next();
    r.engine.run(120);
    // 90 to 350 degrees goes the short way, through 0 ... no: 90 -> 350 is -100 degrees.
    EXPECT_NEAR(r.cam().eulerAngles().y, 350.0f, 0.05f);
    r.next();
    EXPECT_EQ(r.tour->currentIndex, 0) << "N on the last point glides back to the first";
    r.engine.run(120);
    EXPECT_LT(glm::distance(r.cam().position(), Vec3(0, 1, 0)), 1e-3f);
}

TEST(CameraTour, NoPointsMovesNothing) {
    TourRig r;
    // With an empty list there is no first point to jump to and no index to wrap to. The frame
    // before N covers the first case and N itself the second; the pose is compared exactly because
    // nothing should write it.
    r.tour->allPoints.clear();
    r.engine.run(1);
    r.next();
    EXPECT_EQ(r.cam().position(), Vec3(100, 100, 100));
}

} // namespace
} // namespace skid
